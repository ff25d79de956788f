#include "command_help.h"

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

} // namespace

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
        if (command.options.contains(option.names().constLast()))
            rows.append({optionHead(option), option.description()});
    rows.append({QStringLiteral("  -h, --help"), QStringLiteral("Эта справка.")});
    int column = 0;
    for (const auto& [head, text] : rows)
        column = std::max(column, int(head.size()) + 2);
    column = std::min(column, kMaxNameColumn);

    const QString summary = command.summary.left(1).toUpper() + command.summary.mid(1);
    QString help = QStringLiteral("Использование: programmer-cli %1 %2\n%3.\n\nПараметры:\n")
                       .arg(command.name, command.synopsis, summary);
    for (const auto& [head, text] : rows)
        help += wrapped(head, text, column);
    if (command.synopsis.contains(QStringLiteral("SOURCE")))
        help += QStringLiteral(
            "\nSOURCE: файл .cff, файл настроек .json или port:ИМЯ (устройство на порту).\n");
    return help;
}

} // namespace programmer::cli
