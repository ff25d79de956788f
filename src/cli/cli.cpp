/*
 * Turns a command line into one call of a command function and returns the exit code. Two static
 * tables drive it: optionTable() tells the parser the options and whether they have a value,
 * commandTable() ties each command name to its arguments, its options and its function. runCli()
 * parses first, then answers help and version, then finds the command, refuses options and
 * argument counts that do not fit it, runs checkArguments(), and only then calls the function.
 * Errors that runCli() finds itself go through Invocation::usage(), so they end in kBadInput.
 */
#include "cli.h"

#include "argument_checks.h"
#include "command_help.h"
#include "commands.h"
#include "invocation.h"
#include "words_text.h"

#include "startup/qt_russian.h"

#include <QCommandLineParser>

namespace programmer::cli {
// Entries with a third field, such as FILE, consume a value; the others are plain switches. The
// parser accepts the whole set for every command, and runCli() sorts out what a command does not
// take, so a new option must be entered here and in the rows of the commands that use it.
const QList<QCommandLineOption>& optionTable() {
    static const QList<QCommandLineOption> table{
        {{QStringLiteral("o"), QStringLiteral("output")},
         words::text(words::kOptionOutput),
         QStringLiteral("FILE")},
        {QStringLiteral("onto"), words::text(words::kOptionOnto), QStringLiteral("SETTINGS.json")},
        {QStringLiteral("compact"), words::text(words::kOptionCompact)},
        {QStringLiteral("json"), words::text(words::kOptionJson)},
        {QStringLiteral("port"), words::text(words::kOptionPort), QStringLiteral("P")},
        {QStringLiteral("verify"), words::text(words::kOptionVerify)},
        {QStringLiteral("no-verify"), words::text(words::kOptionNoVerify)},
        {QStringLiteral("time"), words::text(words::kOptionTime),
         QStringLiteral("YYYY-MM-DD HH:MM:SS")},
        {QStringLiteral("trace"), words::text(words::kOptionTrace), QStringLiteral("FILE")},
        {QStringLiteral("quiet"), words::text(words::kOptionQuiet)},
        {QStringLiteral("as-form"), words::text(words::kOptionAsForm)},
        {QStringLiteral("log"), words::text(words::kOptionLog), QStringLiteral("FILE")},
        {QStringLiteral("backup"), words::text(words::kOptionBackup), QStringLiteral("DIR")},
        {QStringLiteral("watch"), words::text(words::kOptionWatch), QStringLiteral("DIR")},
        {QStringLiteral("match"), words::text(words::kOptionMatch), QStringLiteral("PATTERN")},
        {QStringLiteral("clock"), words::text(words::kOptionClock)},
        {QStringLiteral("records"), words::text(words::kOptionRecords), QStringLiteral("TARGET")},
        {QStringLiteral("since"), words::text(words::kOptionSince), QStringLiteral("TIME")},
        {QStringLiteral("until"), words::text(words::kOptionUntil), QStringLiteral("TIME")},
        {QStringLiteral("station"), words::text(words::kOptionStation), QStringLiteral("HOST")},
        {QStringLiteral("adapter"), words::text(words::kOptionAdapter), QStringLiteral("NAME")},
        {QStringLiteral("sha"), words::text(words::kOptionSha), QStringLiteral("SHA256")},
        {QStringLiteral("failed"), words::text(words::kOptionFailed)},
        {QStringLiteral("csv"), words::text(words::kOptionCsv)},
        {QStringLiteral("excel"), words::text(words::kOptionExcel)},
        {QStringLiteral("operator"), words::text(words::kOptionOperator), QStringLiteral("NAME")},
        {QStringLiteral("batch"), words::text(words::kOptionBatch), QStringLiteral("NAME")},
        {QStringLiteral("chart"), words::text(words::kOptionChart), QStringLiteral("FILE")},
        {QStringLiteral("summary"), words::text(words::kOptionSummary)},
    };
    return table;
}

namespace {

// Width of the command column: a head of 39 characters still gets one space before its summary,
// one of 40 moves the summary to the next line.
constexpr int kSummaryColumn = 40;

QString commandsHelp() {
    QString text;
    for (const Command& command : commandTable()) {
        const QString head = QStringLiteral("  %1 %2").arg(command.name, command.synopsis());
        // A long synopsis takes its own line; the summary follows under the column.
        text += head.size() < kSummaryColumn
                    ? head.leftJustified(kSummaryColumn) + command.summary + QLatin1Char('\n')
                    : head + QLatin1Char('\n') + QString(kSummaryColumn, QLatin1Char(' ')) +
                          command.summary + QLatin1Char('\n');
    }
    return text;
}

// Matches the leading words against each name and, on a match, strips the name from words so that
// only the arguments remain. For [clock, set] the name "clock set" splits into two words, both
// match, and words becomes empty; [clock] alone matches nothing and stays as it was. The first row
// that fits wins, so a name that begins another name would have to stand after it. The pointer
// stays valid because the table is static.
const Command* findCommand(QStringList& words) {
    for (const Command& command : commandTable()) {
        const QStringList name = command.name.split(QLatin1Char(' '));
        if (words.mid(0, name.size()) == name) {
            words = words.mid(name.size());
            return &command;
        }
    }
    return nullptr;
}

} // namespace

// Returns the exit code as well as reporting, so that callers can write return call.usage(...) and
// stop there. Both texts go to the error stream, leaving standard output free for results.
int Invocation::usage(const QString& message) const {
    console.error(message);
    console.errBytes(QByteArray(words::kWhereHelpIs));
    return kBadInput;
}

// A row holds the command's name, its arguments, the summary, the options it takes and the
// function to run. Row order is the order in the help and in the message for a missing command,
// and also the search order of findCommand(). Options are named in their long form, because
// runCli() translates -o to output before it asks a command.
const QList<Command>& commandTable() {
    const auto optional = [](const char* name) { return OptionUse{name}; };
    const auto unlisted = [](const char* name) { return OptionUse{name, Shown::Unlisted}; };
    const OptionUse port{QStringLiteral("port"), Shown::Required};
    const OptionUse trace = unlisted("trace");
    const OptionUse quiet = unlisted("quiet");
    // Filled on the first call only; references and pointers to its rows stay valid until the
    // program ends.
    static const QList<Command> table{
        {QStringLiteral("encode"),
         QStringLiteral("SETTINGS.json"),
         words::text(words::kCommandEncode),
         {{QStringLiteral("output"), Shown::Required, false, QStringLiteral("FILE.cff")},
          optional("as-form")},
         &encodeCommand},
        {QStringLiteral("decode"),
         QStringLiteral("FILE.cff"),
         words::text(words::kCommandDecode),
         {optional("onto"), optional("compact")},
         &decodeCommand},
        {QStringLiteral("ports"),
         {},
         words::text(words::kCommandPorts),
         {optional("json")},
         &portsCommand},
        {QStringLiteral("probe"),
         {},
         words::text(words::kCommandProbe),
         {port, optional("json"), trace, quiet},
         &probeCommand},
        {QStringLiteral("clock get"),
         {},
         words::text(words::kCommandClockGet),
         {port, optional("json"), trace, quiet},
         &clockGetCommand},
        {QStringLiteral("clock set"),
         {},
         words::text(words::kCommandClockSet),
         {port, optional("time"), optional("json"), trace, quiet},
         &clockSetCommand},
        {QStringLiteral("read"),
         {},
         words::text(words::kCommandRead),
         {port,
          {QStringLiteral("output"), Shown::Required, true, QStringLiteral("FILE.cff")},
          optional("json"),
          unlisted("compact"),
          trace,
          quiet},
         &readCommand},
        {QStringLiteral("write"),
         QStringLiteral("SOURCE"),
         words::text(words::kCommandWrite),
         {{QStringLiteral("port"), Shown::Repeated},
          optional("verify"),
          optional("as-form"),
          optional("log"),
          optional("backup"),
          optional("records"),
          optional("operator"),
          optional("batch"),
          optional("json"),
          trace,
          quiet},
         &writeCommand},
        {QStringLiteral("verify"),
         QStringLiteral("SOURCE"),
         words::text(words::kCommandVerify),
         {port, unlisted("as-form"), optional("json"), trace, quiet},
         &verifyCommand},
        {QStringLiteral("station"),
         QStringLiteral("SOURCE"),
         words::text(words::kCommandStation),
         {optional("watch"),
          optional("match"),
          {QStringLiteral("verify"), Shown::Optional, true},
          optional("no-verify"),
          optional("clock"),
          optional("log"),
          optional("backup"),
          optional("records"),
          optional("operator"),
          optional("batch"),
          optional("json"),
          optional("as-form")},
         &stationCommand},
        {QStringLiteral("records"),
         QStringLiteral("TARGET"),
         words::text(words::kCommandRecords),
         {optional("since"),
          optional("until"),
          optional("station"),
          optional("adapter"),
          optional("sha"),
          optional("operator"),
          optional("batch"),
          optional("failed"),
          {QStringLiteral("json"), Shown::Optional, true},
          {QStringLiteral("csv"), Shown::Optional, true},
          optional("excel"),
          {QStringLiteral("summary"), Shown::Optional, true},
          optional("chart")},
         &recordsCommand},
        {QStringLiteral("dump"),
         QStringLiteral("SOURCE"),
         words::text(words::kCommandDump),
         {trace, quiet},
         &dumpCommand},
        {QStringLiteral("diff"),
         QStringLiteral("SOURCE SOURCE"),
         words::text(words::kCommandDiff),
         {optional("json"), optional("as-form"), trace, quiet},
         &diffCommand},
        {QStringLiteral("check"),
         QStringLiteral("SOURCE"),
         words::text(words::kCommandCheck),
         {optional("json"), trace, quiet},
         &checkCommand},
        {QStringLiteral("sheet"),
         QStringLiteral("SOURCE"),
         words::text(words::kCommandSheet),
         {{QStringLiteral("output"), Shown::Required, false, QStringLiteral("FILE.pdf|FILE.png")},
          trace,
          quiet},
         &sheetCommand},
    };
    return table;
}

int runCli(const QStringList& arguments, Environment& env) {
    // The parser's own texts ("Usage", "Options", its help lines) in Russian.
    startup::installQtRussian();
    Console console(env);
    QCommandLineParser parser;
    parser.setApplicationDescription(words::text(words::kToolDescription) + commandsHelp() +
                                     QLatin1Char('\n') + words::text(words::kSourceHelp) +
                                     words::text(words::kSettingsAndExitCodesHelp));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOptions(optionTable());
    parser.addPositionalArgument(QStringLiteral("command"), words::text(words::kCommandArgument));

    // parse() is used because process() would print its message and end the program itself; here
    // errors, help and version are handled by hand, and the exit code goes back to the caller.
    if (!parser.parse(arguments)) {
        Invocation call{console, parser, {}};
        return call.usage(parser.errorText());
    }
    // Help comes before any check of the command's options or arguments, so "write --help" without
    // a SOURCE prints the help instead of an error.
    if (parser.isSet(help)) {
        // After a command's name, that command's own help; alone, the whole list.
        const QStringList words = parser.positionalArguments();
        if (words.isEmpty())
            return printOut(console, parser.helpText().toUtf8(), kSuccess);
        const QList<const Command*> named = commandsNamed(words);
        if (named.isEmpty())
            return Invocation{console, parser, {}}.usage(
                words::text(words::kUnknownCommand).arg(words.first().left(60)));
        QStringList texts;
        for (const Command* command : named)
            texts << commandHelp(*command);
        return printOut(console, texts.join(QLatin1Char('\n')).toUtf8(), kSuccess);
    }
    // Reached only without --help, so help wins when both are given; no command is needed.
    if (parser.isSet(version))
        return printOut(
            console,
            QStringLiteral("programmer-cli %1\n").arg(QStringLiteral(PROGRAMMER_VERSION)).toUtf8(),
            kSuccess);

    // The variable and the namespace share a name without conflict: before :: the compiler looks
    // for namespaces and types only, so words::text() still finds the function.
    QStringList words = parser.positionalArguments();
    Invocation call{console, parser, {}};
    if (words.isEmpty()) {
        QStringList names;
        for (const Command& command : commandTable())
            names << command.name;
        return call.usage(words::text(words::kNoCommand).arg(names.join(", ")));
    }
    const QString given = words.first();
    const Command* command = findCommand(words);
    if (!command)
        return call.usage(words::text(words::kUnknownCommand).arg(given.left(60)));
    // optionNames() gives the names as typed, so -o arrives as "o" and has to become "output", the
    // name the command rows use. The loop refuses only options that the command does not take; it
    // does not look for required ones that are absent.
    for (const QString& name : parser.optionNames()) {
        const QString option = name == QLatin1String("o") ? QStringLiteral("output") : name;
        if (!command->takes(option))
            return call.usage(words::text(words::kOptionNotTaken).arg(command->name, option));
    }
    // By now words holds the arguments alone: for "diff a b" it is [a, b], while "clock get"
    // leaves none.
    if (words.size() != command->argumentCount())
        return call.usage(
            words::text(words::kCommandExpects).arg(command->name, command->synopsis()));
    // Must precede checkArguments(), which reads call.args to find the files and ports named
    // there.
    call.args = words;
    if (const int refused = checkArguments(call); refused != kSuccess)
        return refused;
    const int code = command->run(call);
    return code;
}

} // namespace programmer::cli
