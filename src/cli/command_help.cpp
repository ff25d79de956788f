#include "command_help.h"

#include "words_text.h"

#include <algorithm>

namespace programmer::cli {
namespace {

// The widths of help text, as the parser's own help has them.
constexpr int kLineWidth = 79;
constexpr int kMaxNameColumn = 32;

// "  -o, --output <FILE>"
QString optionHead(const QCommandLineOption& option) {
    QStringList names;
    for (const QString& name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString head = QStringLiteral("  ") + names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        head += QStringLiteral(" <%1>").arg(option.valueName());
    return head;
}

// `text` in lines of at most kLineWidth, the first after `head` and the rest under it,
// starting at `column`.
QString wrapped(const QString& head, const QString& text, int column) {
    const int width = std::max(20, kLineWidth - column);
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    lines << line;
    const QString indent(column, QLatin1Char(' '));
    QString result = head.size() < column ? head.leftJustified(column) + lines.first()
                                          : head + QLatin1Char('\n') + indent + lines.first();
    for (qsizetype k = 1; k < lines.size(); ++k)
        result += QLatin1Char('\n') + indent + lines[k];
    return result + QLatin1Char('\n');
}

// An option as a synopsis writes it: "-o FILE.cff", "--time \"YYYY-MM-DD HH:MM:SS\"".
QString usedAs(const OptionUse& use, const QString& valueName) {
    const auto& table = optionTable();
    const auto option = std::find_if(table.begin(), table.end(), [&](const QCommandLineOption& o) {
        return o.names().constLast() == use.name;
    });
    const QString first = option != table.end() ? option->names().constFirst() : use.name;
    QString text = (first.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + first;
    const QString value = !valueName.isEmpty()    ? valueName
                          : !use.value.isEmpty()  ? use.value
                          : option != table.end() ? option->valueName()
                                                  : QString();
    if (!value.isEmpty())
        text += QLatin1Char(' ') + (value.contains(QLatin1Char(' '))
                                        ? QLatin1Char('"') + value + QLatin1Char('"')
                                        : value);
    return text;
}

} // namespace

bool Command::takes(const QString& option) const {
    return std::any_of(options.begin(), options.end(),
                       [&](const OptionUse& use) { return use.name == option; });
}

int Command::argumentCount() const {
    return int(arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
}

QString Command::synopsis() const {
    QStringList parts;
    if (!arguments.isEmpty())
        parts << arguments;
    for (qsizetype k = 0; k < options.size(); ++k) {
        const OptionUse& use = options[k];
        if (use.shown == Shown::Unlisted)
            continue;
        QStringList choice{usedAs(use, {})};
        while (options[k].orNext && k + 1 < options.size())
            choice << usedAs(options[++k], {});
        const QString text = choice.join(QStringLiteral(" | "));
        switch (use.shown) {
        case Shown::Required:
            parts << (choice.size() > 1 ? QLatin1Char('(') + text + QLatin1Char(')') : text);
            break;
        case Shown::Optional:
            parts << QLatin1Char('[') + text + QLatin1Char(']');
            break;
        case Shown::Repeated: {
            // The value of each further one is named by the following letter: P, Q.
            QString next = usedAs(use, {}).section(QLatin1Char(' '), -1);
            next.back() = QChar(next.back().unicode() + 1);
            parts << text << QLatin1Char('[') + usedAs(use, next) + QStringLiteral(" ...]");
            break;
        }
        case Shown::Unlisted:
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

QList<const Command*> commandsNamed(const QStringList& words) {
    QList<const Command*> found;
    if (words.isEmpty())
        return found;
    for (const Command& command : commandTable()) {
        const QStringList name = command.name.split(QLatin1Char(' '));
        const qsizetype compared = std::min(name.size(), words.size());
        if (name.mid(0, compared) == words.mid(0, compared))
            found << &command;
    }
    return found;
}

QString commandHelp(const Command& command) {
    QList<std::pair<QString, QString>> rows;
    for (const QCommandLineOption& option : optionTable())
        if (command.takes(option.names().constLast()))
            rows.append({optionHead(option), option.description()});
    rows.append({QStringLiteral("  -h, --help"), words::text(words::kOptionHelp)});
    int column = 0;
    for (const auto& [head, text] : rows)
        column = std::max(column, int(head.size()) + 2);
    column = std::min(column, kMaxNameColumn);

    const QString summary = command.summary.left(1).toUpper() + command.summary.mid(1);
    QString help = words::text(words::kCommandUsage).arg(command.name, command.synopsis(), summary);
    for (const auto& [head, text] : rows)
        help += wrapped(head, text, column);
    if (command.arguments.contains(QStringLiteral("SOURCE")))
        help += QLatin1Char('\n') + words::text(words::kSourceHelp);
    return help;
}

} // namespace programmer::cli
