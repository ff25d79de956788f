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

// A command of the table: its words ("clock get"), the line of help, the options it takes.
struct Command {
    QString name;
    QString synopsis; // the arguments after the name, as help shows them
    QString summary;
    QStringList options;
    int minArgs = 0;
    int maxArgs = 0;
    int (*run)(Invocation&) = nullptr;
};

// The commands, in the order help lists them.
const QList<Command>& commandTable();

// Every option that a command may take (a command's `options` name them by their long
// name), in the order help lists them; --help and --version come with the parser.
const QList<QCommandLineOption>& optionTable();

} // namespace programmer::cli
