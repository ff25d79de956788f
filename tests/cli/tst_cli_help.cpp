// Each command's own help, and the command table against the bash completion and the
// manual pages: they name the same commands and options, so that none drifts apart. The
// English page is written by hand; the Russian one is written from the table at build time,
// and is checked for the table's synopses, summaries and option lines as well.

#include "cli_runner.h"
#include "invocation.h"

#include "support/test_files.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <map>

using namespace programmer::cli;

namespace {

using Options = QSet<QString>;

// An option as the table names it: "--as-form" and "-o" become "as-form" and "output".
QString tableName(const QString& option) {
    static const std::map<QString, QString> shortNames{
        {"-o", "output"}, {"-h", "help"}, {"-v", "version"}};
    const auto known = shortNames.find(option);
    return known != shortNames.end() ? known->second : option.mid(2);
}

// The options that a piece of text names.
Options optionsIn(const QString& text) {
    static const QRegularExpression option(QStringLiteral("(?:^|[\\s\\[(|,])(--?[a-z][a-z-]*)"));
    Options found;
    for (const QRegularExpressionMatch& match : option.globalMatch(text))
        found << tableName(match.captured(1));
    return found;
}

Options tableOptions(const Command& command) {
    Options names;
    for (const OptionUse& use : command.options)
        names << use.name;
    return names;
}

// Text as a reader compares it: quotes gone, spaces simplified.
QString asRead(QString text) {
    text.remove(QLatin1Char('"'));
    return text.simplified();
}

// A line of the manual page as it reads: font changes and escapes gone.
QString plainRoff(QString line) {
    line.replace(QRegularExpression(QStringLiteral("^\\.[A-Z]+\\s*")), QString());
    line.replace(QRegularExpression(QStringLiteral("\\\\f[BIRP]")), QString());
    line.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    line.replace(QStringLiteral("\\(dq"), QString());
    line.remove(QStringLiteral("\\&"));
    line.replace(QStringLiteral("\\ "), QStringLiteral(" "));
    line.replace(QStringLiteral("\\e"), QStringLiteral("\\"));
    return asRead(line);
}

QStringList manualLines(const char* path) {
    return QString::fromUtf8(readFile(QString::fromUtf8(path))).split('\n');
}

// The lines of a section of a manual page, after its heading.
QStringList sectionLines(const QStringList& lines, const QString& section) {
    QStringList inside;
    bool within = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String(".SH ")))
            within = asRead(line.mid(4)) == section;
        else if (within)
            inside << line;
    }
    return inside;
}

// The heads of the entries (.TP, .TQ) of a section of the English manual page.
QStringList entryHeads(const QString& section) {
    const QStringList lines = sectionLines(manualLines(PROGRAMMER_MANUAL_PATH), section);
    QStringList heads;
    for (qsizetype k = 0; k + 1 < lines.size(); ++k)
        if (lines[k] == ".TP" || lines[k] == ".TQ")
            heads << plainRoff(lines[k + 1]);
    return heads;
}

// An entry of the Russian page's commands as it reads: the command with its synopsis, its
// summary, and the entries of its options (head and text) indented under it.
struct CommandEntry {
    QString head;
    QString summary;
    QList<std::pair<QString, QString>> options;
};

QList<CommandEntry> russianCommandEntries() {
    const QStringList lines =
        sectionLines(manualLines(PROGRAMMER_RUSSIAN_MANUAL_PATH), QStringLiteral("КОМАНДЫ"));
    QList<CommandEntry> entries;
    bool indented = false;
    for (qsizetype k = 0; k + 2 < lines.size(); ++k) {
        if (lines[k] == ".RS" || lines[k] == ".RE")
            indented = lines[k] == ".RS";
        else if (lines[k] != ".TP")
            continue;
        else if (!indented)
            entries.append({plainRoff(lines[k + 1]), plainRoff(lines[k + 2]), {}});
        else if (!entries.isEmpty())
            entries.last().options.append({plainRoff(lines[k + 1]), plainRoff(lines[k + 2])});
    }
    return entries;
}

// The command a head of the manual's COMMANDS names: its first words that are a command.
const Command* commandOfHead(const QString& head) {
    const Command* found = nullptr;
    for (const Command& command : commandTable())
        if (head.startsWith(command.name + ' ') &&
            (!found || command.name.size() > found->name.size()))
            found = &command;
    return found;
}

} // namespace

class TestCliHelp : public QObject {
    Q_OBJECT

private slots:
    void commandHelpShowsItsOwnOptions_data();
    void commandHelpShowsItsOwnOptions();
    void helpAfterTheFirstWordCoversItsCommands();
    void helpOfAnUnknownCommandIsRefused();
    void completionNamesTheTable();
    void manualNamesTheTable();
    void russianManualShowsEachCommand_data();
    void russianManualShowsEachCommand();
    void russianManualNamesTheTable();
};

void TestCliHelp::commandHelpShowsItsOwnOptions_data() {
    QTest::addColumn<QString>("name");
    for (const Command& command : commandTable())
        QTest::newRow(qPrintable(command.name)) << command.name;
}

void TestCliHelp::commandHelpShowsItsOwnOptions() {
    QFETCH(QString, name);
    const Command& command = *std::find_if(commandTable().begin(), commandTable().end(),
                                           [&](const Command& c) { return c.name == name; });
    const CliRun run = runTool(name.split(' ') + QStringList{"--help"});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QByteArray());
    const QString help = QString::fromUtf8(run.out);
    QVERIFY2(
        help.startsWith(
            QStringLiteral("Использование: programmer-cli %1 %2\n").arg(name, command.synopsis())),
        qPrintable(help));
    QCOMPARE(help.count(QStringLiteral("Использование:")), 1);
    Options listed;
    for (const QString& line : help.split('\n'))
        if (line.startsWith(QLatin1String("  -")))
            listed += optionsIn(line.trimmed().section(QStringLiteral("  "), 0, 0));
    QCOMPARE(listed, tableOptions(command) + Options{"help"});
}

void TestCliHelp::helpAfterTheFirstWordCoversItsCommands() {
    const CliRun run = runTool({"clock", "--help"});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.contains("Использование: programmer-cli clock get ") &&
                 run.out.contains("Использование: programmer-cli clock set "),
             run.out.constData());
    QVERIFY(!run.out.contains("programmer-cli write"));
}

void TestCliHelp::helpOfAnUnknownCommandIsRefused() {
    const CliRun run = runTool({"wirte", "--help"});
    QCOMPARE(run.code, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains("неизвестная команда «wirte»"), run.err.constData());
}

// The completion offers the table's commands, each command's options and no other, and
// knows which options take a value.
void TestCliHelp::completionNamesTheTable() {
    const QString script = QString::fromUtf8(readFile(PROGRAMMER_COMPLETION_PATH));
    QVERIFY(!script.isEmpty());

    const QRegularExpression commandsLine(QStringLiteral("local commands=\"([^\"]*)\""));
    QSet<QString> firstWords;
    for (const Command& command : commandTable())
        firstWords << command.name.section(' ', 0, 0);
    const QStringList offered = commandsLine.match(script).captured(1).split(' ');
    QCOMPARE(QSet<QString>(offered.begin(), offered.end()), firstWords);

    const QRegularExpression optionsLine(
        QStringLiteral("^\\s+\"?([a-z ]+?)\"?\\) echo \"([^\"]*)\" ;;$"),
        QRegularExpression::MultilineOption);
    std::map<QString, Options> completed;
    for (const QRegularExpressionMatch& match : optionsLine.globalMatch(script))
        completed[match.captured(1)] = optionsIn(match.captured(2));
    QCOMPARE(int(completed.size()), int(commandTable().size()));
    for (const Command& command : commandTable()) {
        QVERIFY2(completed.count(command.name), qPrintable(command.name));
        QCOMPARE(completed[command.name], tableOptions(command));
    }

    const QRegularExpression valuedLine(QStringLiteral("local valued=\"([^\"]*)\""));
    Options valued;
    for (const QString& option : valuedLine.match(script).captured(1).split(' '))
        valued << tableName(option);
    Options taking;
    for (const QCommandLineOption& option : optionTable())
        if (!option.valueName().isEmpty())
            taking << option.names().constLast();
    QCOMPARE(valued, taking);
}

// The manual page's COMMANDS give every command of the table with exactly its options;
// its OPTIONS explain every option of the table and no other.
void TestCliHelp::manualNamesTheTable() {
    std::map<QString, Options> described;
    for (const QString& head : entryHeads(QStringLiteral("COMMANDS"))) {
        const Command* command = commandOfHead(head);
        QVERIFY2(command, qPrintable(head));
        described[command->name] += optionsIn(head);
    }
    QCOMPARE(int(described.size()), int(commandTable().size()));
    for (const Command& command : commandTable())
        QCOMPARE(described[command.name], tableOptions(command));

    Options explained;
    for (const QString& head : entryHeads(QStringLiteral("OPTIONS")))
        explained += optionsIn(head);
    Options all{"help", "version"};
    for (const QCommandLineOption& option : optionTable())
        all << option.names().constLast();
    QCOMPARE(explained, all);
}

void TestCliHelp::russianManualShowsEachCommand_data() {
    QTest::addColumn<int>("index");
    for (int k = 0; k < int(commandTable().size()); ++k)
        QTest::newRow(qPrintable(commandTable()[k].name)) << k;
}

// The command's entry, in the table's order, reads as its help does: the synopsis, the
// summary, then each option it takes with that option's line of the option table.
void TestCliHelp::russianManualShowsEachCommand() {
    QFETCH(int, index);
    const Command& command = commandTable()[index];
    const QList<CommandEntry> entries = russianCommandEntries();
    QCOMPARE(int(entries.size()), int(commandTable().size()));
    const CommandEntry& entry = entries[index];

    QCOMPARE(entry.head, asRead(command.name + ' ' + command.synopsis()));
    QCOMPARE(entry.summary,
             asRead(command.summary.left(1).toUpper() + command.summary.mid(1) + '.'));
    Options shown;
    for (const auto& [head, text] : entry.options) {
        const Options named = optionsIn(head);
        QVERIFY2(named.size() == 1, qPrintable(head));
        const QString name = *named.begin();
        QVERIFY2(!shown.contains(name), qPrintable(head));
        shown << name;
        const auto option = std::find_if(
            optionTable().begin(), optionTable().end(),
            [&](const QCommandLineOption& o) { return o.names().constLast() == name; });
        QVERIFY2(option != optionTable().end(), qPrintable(head));
        QCOMPARE(text, asRead(option->description()));
    }
    QCOMPARE(shown, tableOptions(command));
}

// The Russian page has the sections around the commands, names --help and --version, and
// holds nothing that its catalogue left unfilled.
void TestCliHelp::russianManualNamesTheTable() {
    const QStringList lines = manualLines(PROGRAMMER_RUSSIAN_MANUAL_PATH);
    QVERIFY2(lines.size() > 1, PROGRAMMER_RUSSIAN_MANUAL_PATH);
    QStringList sections;
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String(".SH ")))
            sections << asRead(line.mid(4));
    for (const char* section : {"ИМЯ", "СИНТАКСИС", "ОПИСАНИЕ", "КОМАНДЫ", "КОД ЗАВЕРШЕНИЯ",
                                "ОКРУЖЕНИЕ", "ПРИМЕРЫ", "СМ. ТАКЖЕ"})
        QVERIFY2(sections.contains(QString::fromUtf8(section)), section);
    QVERIFY2(lines.first().contains("coding: UTF-8"), qPrintable(lines.first()));
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral("@[A-Z]+@"))).isEmpty());

    Options named;
    for (const QString& line : lines)
        named += optionsIn(plainRoff(line));
    Options all{"help", "version"};
    for (const QCommandLineOption& option : optionTable())
        all << option.names().constLast();
    QVERIFY2((all - named).isEmpty(), qPrintable(QStringList((all - named).values()).join(' ')));
}

QTEST_GUILESS_MAIN(TestCliHelp)
#include "tst_cli_help.moc"
