#include "cli.h"

#include "argument_checks.h"
#include "command_help.h"
#include "commands.h"
#include "invocation.h"

#include "startup/qt_russian.h"

#include <QCommandLineParser>

namespace programmer::cli {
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
        {QStringLiteral("excel"),
         QStringLiteral("CSV для таблицы с русскими настройками: метка UTF-8 и «;».")},
        {QStringLiteral("operator"),
         QStringLiteral("Кто работает: имя оператора в каждой записи (у records — только его "
                        "записи)."),
         QStringLiteral("NAME")},
        {QStringLiteral("batch"),
         QStringLiteral("Партия (заказ), к которой относятся устройства, в каждой записи (у "
                        "records — только её записи)."),
         QStringLiteral("NAME")},
        {QStringLiteral("chart"),
         QStringLiteral("Нарисовать выход годных по дням, частые сбои и уход часов в файл "
                        "(.png, .svg или .pdf)."),
         QStringLiteral("FILE")},
        {QStringLiteral("summary"),
         QStringLiteral("Итоги по дням и станциям: устройства, с первого раза, записано, "
                        "проверено, сбои и частые сбои.")},
    };
    return table;
}

namespace {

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
    const auto optional = [](const char* name) { return OptionUse{name}; };
    const auto unlisted = [](const char* name) { return OptionUse{name, Shown::Unlisted}; };
    const OptionUse port{QStringLiteral("port"), Shown::Required};
    const OptionUse trace = unlisted("trace");
    const OptionUse quiet = unlisted("quiet");
    static const QList<Command> table{
        {QStringLiteral("encode"),
         QStringLiteral("SETTINGS.json"),
         QStringLiteral("закодировать настройки в файл конфигурации"),
         {{QStringLiteral("output"), Shown::Required, false, QStringLiteral("FILE.cff")},
          optional("as-form")},
         &encodeCommand},
        {QStringLiteral("decode"),
         QStringLiteral("FILE.cff"),
         QStringLiteral("настройки из файла конфигурации в JSON"),
         {optional("onto"), optional("compact")},
         &decodeCommand},
        {QStringLiteral("ports"),
         {},
         QStringLiteral("последовательные порты системы"),
         {optional("json")},
         &portsCommand},
        {QStringLiteral("probe"),
         {},
         QStringLiteral("ответит ли устройство на \"V\""),
         {port, optional("json"), trace, quiet},
         &probeCommand},
        {QStringLiteral("clock get"),
         {},
         QStringLiteral("время часов устройства"),
         {port, optional("json"), trace, quiet},
         &clockGetCommand},
        {QStringLiteral("clock set"),
         {},
         QStringLiteral("установить часы по местному или заданному времени"),
         {port, optional("time"), trace, quiet},
         &clockSetCommand},
        {QStringLiteral("read"),
         {},
         QStringLiteral("прочитать конфигурацию устройства"),
         {port,
          {QStringLiteral("output"), Shown::Required, true, QStringLiteral("FILE.cff")},
          optional("json"),
          unlisted("compact"),
          trace,
          quiet},
         &readCommand},
        {QStringLiteral("write"),
         QStringLiteral("SOURCE"),
         QStringLiteral("записать конфигурацию в устройства (одновременно)"),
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
         QStringLiteral("сравнить устройство с SOURCE байт в байт"),
         {port, unlisted("as-form"), optional("json"), trace, quiet},
         &verifyCommand},
        {QStringLiteral("station"),
         QStringLiteral("SOURCE"),
         QStringLiteral("записывать каждый подключённый адаптер, пока не нажат Ctrl-C"),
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
         QStringLiteral("записи станций об устройствах, новые первыми"),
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
         QStringLiteral("вся конфигурация текстом, по страницам окна"),
         {trace, quiet},
         &dumpCommand},
        {QStringLiteral("diff"),
         QStringLiteral("SOURCE SOURCE"),
         QStringLiteral("различающиеся настройки двух конфигураций"),
         {optional("json"), optional("as-form"), trace, quiet},
         &diffCommand},
        {QStringLiteral("check"),
         QStringLiteral("SOURCE"),
         QStringLiteral("значения, которые устройство сохранит не так, как они заданы"),
         {optional("json"), trace, quiet},
         &checkCommand},
        {QStringLiteral("sheet"),
         QStringLiteral("SOURCE"),
         QStringLiteral("лист настроек: что будет делать устройство (PNG: файл на страницу)"),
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
        if (!command->takes(option))
            return call.usage(
                QStringLiteral("%1: параметр --%2 не применяется").arg(command->name, option));
    }
    if (words.size() != command->argumentCount())
        return call.usage(
            QStringLiteral("%1: ожидается %1 %2").arg(command->name, command->synopsis()));
    call.args = words;
    if (const int refused = checkArguments(call); refused != kSuccess)
        return refused;
    const int code = command->run(call);
    return code;
}

} // namespace programmer::cli
