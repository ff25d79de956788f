#include "command_entries.h"

#include "roff.h"

#include "invocation.h"

#include <QStringList>

#include <algorithm>

namespace programmer::manual {
namespace {

using cli::Command;
using cli::OptionUse;

// "-o, --output FILE.cff": the option's names, and the value by the name this command
// gives it, or else the table's.
QString optionHead(const QCommandLineOption& option, const OptionUse& use) {
    QStringList names;
    for (const QString& name : option.names())
        names << QStringLiteral("\\fB") +
                     roffText((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) +
                              name) +
                     QStringLiteral("\\fR");
    QString head = names.join(QStringLiteral(", "));
    const QString value = use.value.isEmpty() ? option.valueName() : use.value;
    if (!value.isEmpty())
        head += QLatin1Char(' ') + roffSynopsis(value.contains(QLatin1Char(' '))
                                                    ? QLatin1Char('"') + value + QLatin1Char('"')
                                                    : value);
    return head;
}

// The option of the table with this long name; none when the table lacks it, which the
// page then shows by leaving the option out (and tst_cli_help by failing).
const QCommandLineOption* optionNamed(const QString& name) {
    const auto& table = cli::optionTable();
    const auto found = std::find_if(table.begin(), table.end(), [&](const QCommandLineOption& o) {
        return o.names().constLast() == name;
    });
    return found != table.end() ? &*found : nullptr;
}

QString entry(const Command& command) {
    const QString summary = command.summary.left(1).toUpper() + command.summary.mid(1);
    QString text =
        QStringLiteral(".TP\n\\fB%1\\fR %2\n%3.\n")
            .arg(roffText(command.name), roffSynopsis(command.synopsis()), roffText(summary));
    // The options in the command's own order, as its synopsis has them.
    QString options;
    for (const OptionUse& use : command.options)
        if (const QCommandLineOption* option = optionNamed(use.name))
            options += QStringLiteral(".TP\n%1\n%2\n")
                           .arg(optionHead(*option, use), roffText(option->description()));
    if (!options.isEmpty())
        text += QStringLiteral(".RS\n") + options + QStringLiteral(".RE\n");
    return text;
}

} // namespace

QString commandEntries() {
    QString text;
    for (const Command& command : cli::commandTable())
        text += entry(command);
    return text;
}

} // namespace programmer::manual
