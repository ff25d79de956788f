#include "cli.h"

#include "argument_checks.h"
#include "command_help.h"
#include "commands.h"
#include "invocation.h"

#include "file/qt_russian.h"

#include <QCommandLineParser>

namespace programmer::cli {
namespace {

const QStringList kPortOptions{QStringLiteral("port"), QStringLiteral("trace"),
                               QStringLiteral("quiet")};

} // namespace

const QList<QCommandLineOption>& optionTable() {
    static const QList<QCommandLineOption> table{
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("Выходной файл: конфигурация (.cff) или лист настроек (.pdf, .png)."),
         QStringLiteral("FILE")},
        {QStringLiteral("onto"), QStringLiteral("Декодировать поверх этих настроек."),
         QStringLiteral("SETTINGS.json")},
        {QStringLiteral("compact"), QStringLiteral("JSON в одну строку.")},
        {QStringLiteral("json"), QStringLiteral("Ответ в виде JSON.")},
        {QStringLiteral("port"),
         QStringLiteral("Порт: системное имя (ttyUSB0) или путь (/dev/pts/3); у write может "
                        "повторяться."),
         QStringLiteral("P")},
        {QStringLiteral("verify"),
         QStringLiteral("После записи прочитать и сравнить (станция сравнивает всегда; запись "
                        "со сбоем эха читается для проверки и без этого).")},
        {QStringLiteral("no-verify"),
         QStringLiteral("Станция: не читать для проверки записи, прошедшие без сбоев эха.")},
        {QStringLiteral("time"), QStringLiteral("Время для установки вместо местного."),
         QStringLiteral("YYYY-MM-DD HH:MM:SS")},
        {QStringLiteral("trace"),
         QStringLiteral("Записать в файл каждый байт линии (при нескольких портах — файл на "
                        "порт, с именем порта в конце)."),
         QStringLiteral("FILE")},
        {QStringLiteral("quiet"),
         QStringLiteral("Только ошибки: без полосы хода обмена и строки итога.")},
        {QStringLiteral("as-form"),
         QStringLiteral("Значения, которые устройство сохранит иначе, записать как есть, как "
                        "окно, перечислив их в stderr.")},
        {QStringLiteral("log"),
         QStringLiteral("Дописывать в файл строку JSON о каждом устройстве."),
         QStringLiteral("FILE")},
        {QStringLiteral("backup"),
         QStringLiteral("Перед записью сохранить прежнюю конфигурацию устройства в эту папку."),
         QStringLiteral("DIR")},
        {QStringLiteral("watch"),
         QStringLiteral("Папка ссылок на адаптеры (по умолчанию /dev/serial/by-id)."),
         QStringLiteral("DIR")},
        {QStringLiteral("match"), QStringLiteral("Только ссылки с именем по шаблону (* и ?)."),
         QStringLiteral("PATTERN")},
        {QStringLiteral("clock"), QStringLiteral("После записи установить часы устройства.")},
        {QStringLiteral("records"),
         QStringLiteral("Запись о каждом устройстве в базу: файл SQLite или "
                        "postgresql://СЕРВЕР[:ПОРТ]/БАЗА (пароль — из ~/.pgpass или PGPASSWORD)."),
         QStringLiteral("TARGET")},
        {QStringLiteral("since"), QStringLiteral("Записи начиная с этого дня или времени."),
         QStringLiteral("TIME")},
        {QStringLiteral("until"), QStringLiteral("Записи по этот день или время включительно."),
         QStringLiteral("TIME")},
        {QStringLiteral("station"), QStringLiteral("Записи этой станции (имя компьютера)."),
         QStringLiteral("HOST")},
        {QStringLiteral("adapter"),
         QStringLiteral("Записи адаптера: имя ссылки в /dev/serial/by-id (* и ?)."),
         QStringLiteral("NAME")},
        {QStringLiteral("sha"), QStringLiteral("Записи образа с этим SHA-256 (или его началом)."),
         QStringLiteral("SHA256")},
        {QStringLiteral("failed"), QStringLiteral("Только сбои.")},
        {QStringLiteral("csv"), QStringLiteral("Ответ в виде CSV для электронной таблицы.")},
        {QStringLiteral("summary"),
         QStringLiteral("Итоги по дням и станциям: записано, проверено, сбои и частые сбои.")},
    };
    return table;
}

namespace {

constexpr int kSummaryColumn = 40;

QString commandsHelp() {
    QString text;
    for (const Command& command : commandTable()) {
        const QString head = QStringLiteral("  %1 %2").arg(command.name, command.synopsis);
        // A long synopsis takes its own line; the summary follows under the column.
        text += head.size() < kSummaryColumn
                    ? head.leftJustified(kSummaryColumn) + command.summary + QLatin1Char('\n')
                    : head + QLatin1Char('\n') + QString(kSummaryColumn, QLatin1Char(' ')) +
                          command.summary + QLatin1Char('\n');
    }
    return text;
}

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

int Invocation::usage(const QString& message) const {
    console.error(message);
    console.errBytes("Справка: programmer-cli --help\n");
    return kBadInput;
}

const QList<Command>& commandTable() {
    static const QList<Command> table{
        {QStringLiteral("encode"),
         QStringLiteral("SETTINGS.json -o FILE.cff [--as-form]"),
         QStringLiteral("закодировать настройки в файл конфигурации"),
         {QStringLiteral("output"), QStringLiteral("as-form")},
         1,
         1,
         &encodeCommand},
        {QStringLiteral("decode"),
         QStringLiteral("FILE.cff [--onto SETTINGS.json] [--compact]"),
         QStringLiteral("настройки из файла конфигурации в JSON"),
         {QStringLiteral("onto"), QStringLiteral("compact")},
         1,
         1,
         &decodeCommand},
        {QStringLiteral("ports"),
         QStringLiteral("[--json]"),
         QStringLiteral("последовательные порты системы"),
         {QStringLiteral("json")},
         0,
         0,
         &portsCommand},
        {QStringLiteral("probe"), QStringLiteral("--port P"),
         QStringLiteral("ответит ли устройство на \"V\""), kPortOptions, 0, 0, &probeCommand},
        {QStringLiteral("clock get"), QStringLiteral("--port P [--json]"),
         QStringLiteral("время часов устройства"), kPortOptions + QStringList{"json"}, 0, 0,
         &clockGetCommand},
        {QStringLiteral("clock set"), QStringLiteral("--port P [--time \"YYYY-MM-DD HH:MM:SS\"]"),
         QStringLiteral("установить часы по местному или заданному времени"),
         kPortOptions + QStringList{"time"}, 0, 0, &clockSetCommand},
        {QStringLiteral("read"), QStringLiteral("--port P (-o FILE.cff | --json)"),
         QStringLiteral("прочитать конфигурацию устройства"),
         kPortOptions + QStringList{"output", "json", "compact"}, 0, 0, &readCommand},
        {QStringLiteral("write"),
         QStringLiteral("SOURCE --port P [--port Q ...] [--verify] [--as-form] [--log FILE] "
                        "[--backup DIR] [--records TARGET]"),
         QStringLiteral("записать конфигурацию в устройства (одновременно)"),
         kPortOptions + QStringList{"verify", "as-form", "log", "backup", "records"}, 1, 1,
         &writeCommand},
        {QStringLiteral("verify"), QStringLiteral("SOURCE --port P"),
         QStringLiteral("сравнить устройство с SOURCE байт в байт"),
         kPortOptions + QStringList{"as-form"}, 1, 1, &verifyCommand},
        {QStringLiteral("station"),
         QStringLiteral("SOURCE [--watch DIR] [--match PATTERN] [--verify | --no-verify] "
                        "[--clock] [--log FILE] [--backup DIR] [--records TARGET] [--as-form]"),
         QStringLiteral("записывать каждый подключённый адаптер, пока не нажат Ctrl-C"),
         {QStringLiteral("watch"), QStringLiteral("match"), QStringLiteral("verify"),
          QStringLiteral("no-verify"), QStringLiteral("clock"), QStringLiteral("log"),
          QStringLiteral("backup"), QStringLiteral("records"), QStringLiteral("as-form")},
         1,
         1,
         &stationCommand},
        {QStringLiteral("records"),
         QStringLiteral("TARGET [--since TIME] [--until TIME] [--station HOST] [--adapter NAME] "
                        "[--sha SHA256] [--failed] [--json | --csv | --summary]"),
         QStringLiteral("записи станций об устройствах, новые первыми"),
         {QStringLiteral("since"), QStringLiteral("until"), QStringLiteral("station"),
          QStringLiteral("adapter"), QStringLiteral("sha"), QStringLiteral("failed"),
          QStringLiteral("json"), QStringLiteral("csv"), QStringLiteral("summary")},
         1,
         1,
         &recordsCommand},
        {QStringLiteral("dump"),
         QStringLiteral("SOURCE"),
         QStringLiteral("вся конфигурация текстом, по страницам окна"),
         {QStringLiteral("trace"), QStringLiteral("quiet")},
         1,
         1,
         &dumpCommand},
        {QStringLiteral("diff"),
         QStringLiteral("SOURCE SOURCE [--json] [--as-form]"),
         QStringLiteral("различающиеся настройки двух конфигураций"),
         {QStringLiteral("json"), QStringLiteral("trace"), QStringLiteral("quiet"),
          QStringLiteral("as-form")},
         2,
         2,
         &diffCommand},
        {QStringLiteral("check"),
         QStringLiteral("SOURCE [--json]"),
         QStringLiteral("значения, которые устройство сохранит не так, как они заданы"),
         {QStringLiteral("json"), QStringLiteral("trace"), QStringLiteral("quiet")},
         1,
         1,
         &checkCommand},
        {QStringLiteral("sheet"),
         QStringLiteral("SOURCE -o FILE.pdf|FILE.png"),
         QStringLiteral("лист настроек: что будет делать устройство (PNG: файл на страницу)"),
         {QStringLiteral("output"), QStringLiteral("trace"), QStringLiteral("quiet")},
         1,
         1,
         &sheetCommand},
    };
    return table;
}

int runCli(const QStringList& arguments, Environment& env) {
    // The parser's own texts ("Usage", "Options", its help lines) in Russian.
    file::installQtRussian();
    Console console(env);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Программатор: конфигурация устройства из командной строки.\n\n") +
        commandsHelp() +
        QStringLiteral(
            "\nSOURCE: файл .cff, файл настроек .json или port:ИМЯ (устройство на порту).\n"
            "Настройки: один JSON-объект с именами элементов формы; список задаётся номером\n"
            "пункта, поле ввода строкой, флажок значением true или false. Не названные\n"
            "элементы сохраняют начальные значения. Время будильника — пять символов, как\n"
            "в поле формы: \"07:30\" или \" 7:05\".\n"
            "Значение, которое устройство сохранит иначе (не целое число, меньше нуля, не\n"
            "кратно шагу, больше наибольшего), и невозможное время включённого будильника\n"
            "encode, write, verify и diff отвергают (код 2), если не задан --as-form.\n\n"
            "Код завершения: 0 успех (различий нет), 1 найдены различия (у check: значения,\n"
            "которые устройство сохранит иначе), 2 неверные\n"
            "аргументы или файлы, 3 отказ порта или устройства."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOptions(optionTable());
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("команда и её файлы"));

    if (!parser.parse(arguments)) {
        Invocation call{console, parser, {}};
        return call.usage(parser.errorText());
    }
    if (parser.isSet(help)) {
        // After a command's name, that command's own help; alone, the whole list.
        const QStringList words = parser.positionalArguments();
        if (words.isEmpty())
            return printOut(console, parser.helpText().toUtf8(), kSuccess);
        const QList<const Command*> named = commandsNamed(words);
        if (named.isEmpty())
            return Invocation{console, parser, {}}.usage(
                QStringLiteral("неизвестная команда «%1»").arg(words.first().left(60)));
        QStringList texts;
        for (const Command* command : named)
            texts << commandHelp(*command);
        return printOut(console, texts.join(QLatin1Char('\n')).toUtf8(), kSuccess);
    }
    if (parser.isSet(version))
        return printOut(
            console,
            QStringLiteral("programmer-cli %1\n").arg(QStringLiteral(PROGRAMMER_VERSION)).toUtf8(),
            kSuccess);

    QStringList words = parser.positionalArguments();
    Invocation call{console, parser, {}};
    if (words.isEmpty()) {
        QStringList names;
        for (const Command& command : commandTable())
            names << command.name;
        return call.usage(QStringLiteral("не задана команда (%1)").arg(names.join(", ")));
    }
    const QString given = words.first();
    const Command* command = findCommand(words);
    if (!command)
        return call.usage(QStringLiteral("неизвестная команда «%1»").arg(given.left(60)));
    for (const QString& name : parser.optionNames()) {
        const QString option = name == QLatin1String("o") ? QStringLiteral("output") : name;
        if (!command->options.contains(option))
            return call.usage(
                QStringLiteral("%1: параметр --%2 не применяется").arg(command->name, option));
    }
    if (words.size() < command->minArgs || words.size() > command->maxArgs)
        return call.usage(
            QStringLiteral("%1: ожидается %1 %2").arg(command->name, command->synopsis));
    call.args = words;
    if (const int refused = checkArguments(call); refused != kSuccess)
        return refused;
    const int code = command->run(call);
    return code;
}

} // namespace programmer::cli
