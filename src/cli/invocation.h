#pragma once

#include "environment.h"
#include "port_session.h"

#include <QCommandLineParser>
#include <QStringList>

namespace programmer::cli {

// One run of one command: its words after the command's name, the options given, and the
// console to answer on.
struct Invocation {
    Console& console;
    const QCommandLineParser& parser;
    QStringList args; // positional arguments after the command (and its sub-command)

    bool isSet(const QString& option) const { return parser.isSet(option); }
    QString value(const QString& option) const { return parser.value(option); }
    QStringList ports() const { return parser.values(QStringLiteral("port")); }
    SessionOptions session() const {
        return {parser.value(QStringLiteral("trace")), parser.isSet(QStringLiteral("quiet")),
                commandPorts(args, ports())};
    }
    // Reports a usage error and gives the exit code for it.
    int usage(const QString& message) const;
};

// How a command's synopsis shows one of its options.
enum class Shown {
    Optional, // [--json]
    Required, // --port P
    Repeated, // --port P [--port Q ...]: required, and may be given again
    Unlisted, // taken, but only its line of help names it
};

// An option a command takes, by its long name. `orNext` makes it one of a choice with the
// next option, shown as the first of the two is: (-o FILE.cff | --json), [--verify |
// --no-verify]. `value` names the option's value where this command wants a kind of its own.
struct OptionUse {
    QString name;
    Shown shown = Shown::Optional;
    bool orNext = false;
    QString value = {};
};

// A command of the table: its words ("clock get"), its positional arguments as help shows
// them (their number is how many it takes), the line of help, the options it takes.
struct Command {
    QString name;
    QString arguments;
    QString summary;
    QList<OptionUse> options;
    int (*run)(Invocation&) = nullptr;

    bool takes(const QString& option) const;
    int argumentCount() const;
    // The arguments and options after the name, as help shows them.
    QString synopsis() const;
};

// The commands, in the order help lists them.
const QList<Command>& commandTable();

// Every option that a command may take (a command's `options` name them by their long
// name), in the order help lists them; --help and --version come with the parser.
const QList<QCommandLineOption>& optionTable();

} // namespace programmer::cli
