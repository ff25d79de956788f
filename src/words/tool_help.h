#pragma once

// The help of programmer-cli: the description of every option and command, and the text
// around them. UTF-8.
namespace programmer::words {

// The lines of the options, as `--help` and a command's help show them, in the order of the
// option table.
inline constexpr const char kOptionOutput[] =
    "Выходной файл: конфигурация (.cff) или лист настроек (.pdf, .png).";
inline constexpr const char kOptionOnto[] = "Декодировать поверх этих настроек.";
inline constexpr const char kOptionCompact[] = "JSON в одну строку.";
inline constexpr const char kOptionJson[] = "Ответ в виде JSON.";
inline constexpr const char kOptionPort[] =
    "Порт: системное имя (ttyUSB0) или путь (/dev/pts/3); у write может повторяться.";
inline constexpr const char kOptionVerify[] =
    "После записи прочитать и сравнить (станция сравнивает всегда; запись со сбоем эха "
    "читается для проверки и без этого).";
inline constexpr const char kOptionNoVerify[] =
    "Станция: не читать для проверки записи, прошедшие без сбоев эха.";
inline constexpr const char kOptionTime[] = "Время для установки вместо местного.";
inline constexpr const char kOptionTrace[] =
    "Записать в файл каждый байт линии (при нескольких портах — файл на порт, с именем порта "
    "в конце).";
inline constexpr const char kOptionQuiet[] =
    "Только ошибки: без полосы хода обмена и строки итога.";
inline constexpr const char kOptionAsForm[] =
    "Значения, которые устройство сохранит иначе, записать как есть, как окно, перечислив их "
    "в stderr.";
inline constexpr const char kOptionLog[] = "Дописывать в файл строку JSON о каждом устройстве.";
inline constexpr const char kOptionBackup[] =
    "Перед записью сохранить прежнюю конфигурацию устройства в эту папку.";
inline constexpr const char kOptionWatch[] =
    "Папка ссылок на адаптеры (по умолчанию /dev/serial/by-id).";
inline constexpr const char kOptionMatch[] = "Только ссылки с именем по шаблону (* и ?).";
inline constexpr const char kOptionClock[] = "После записи установить часы устройства.";
inline constexpr const char kOptionRecords[] =
    "Запись о каждом устройстве в базу: файл SQLite или postgresql://СЕРВЕР[:ПОРТ]/БАЗА "
    "(пароль — из ~/.pgpass или PGPASSWORD).";
inline constexpr const char kOptionSince[] = "Записи начиная с этого дня или времени.";
inline constexpr const char kOptionUntil[] = "Записи по этот день или время включительно.";
inline constexpr const char kOptionStation[] = "Записи этой станции (имя компьютера).";
inline constexpr const char kOptionAdapter[] =
    "Записи адаптера: имя ссылки в /dev/serial/by-id (* и ?).";
inline constexpr const char kOptionSha[] = "Записи образа с этим SHA-256 (или его началом).";
inline constexpr const char kOptionFailed[] = "Только сбои.";
inline constexpr const char kOptionCsv[] = "Ответ в виде CSV для электронной таблицы.";
inline constexpr const char kOptionExcel[] =
    "CSV для таблицы с русскими настройками: метка UTF-8 и «;».";
inline constexpr const char kOptionOperator[] =
    "Кто работает: имя оператора в каждой записи (у records — только его записи).";
inline constexpr const char kOptionBatch[] =
    "Партия (заказ), к которой относятся устройства, в каждой записи (у records — только её "
    "записи).";
inline constexpr const char kOptionChart[] =
    "Нарисовать выход годных по дням, частые сбои и уход часов в файл (.png, .svg или .pdf).";
inline constexpr const char kOptionSummary[] =
    "Итоги по дням и станциям: устройства, с первого раза, записано, проверено, сбои и "
    "частые сбои.";
// The line of --help in a command's own help.
inline constexpr const char kOptionHelp[] = "Эта справка.";

// The summaries of the commands: one line each in the list of --help, the second line of a
// command's own help.
inline constexpr const char kCommandEncode[] = "закодировать настройки в файл конфигурации";
inline constexpr const char kCommandDecode[] = "настройки из файла конфигурации в JSON";
inline constexpr const char kCommandPorts[] = "последовательные порты системы";
inline constexpr const char kCommandProbe[] = "ответит ли устройство на \"V\"";
inline constexpr const char kCommandClockGet[] = "время часов устройства";
inline constexpr const char kCommandClockSet[] =
    "установить часы по местному или заданному времени";
inline constexpr const char kCommandRead[] = "прочитать конфигурацию устройства";
inline constexpr const char kCommandWrite[] = "записать конфигурацию в устройства (одновременно)";
inline constexpr const char kCommandVerify[] = "сравнить устройство с SOURCE байт в байт";
inline constexpr const char kCommandStation[] =
    "записывать каждый подключённый адаптер, пока не нажат Ctrl-C";
inline constexpr const char kCommandRecords[] = "записи станций об устройствах, новые первыми";
inline constexpr const char kCommandDump[] = "вся конфигурация текстом, по страницам окна";
inline constexpr const char kCommandDiff[] = "различающиеся настройки двух конфигураций";
inline constexpr const char kCommandCheck[] =
    "значения, которые устройство сохранит не так, как они заданы";
inline constexpr const char kCommandSheet[] =
    "лист настроек: что будет делать устройство (PNG: файл на страницу)";

// The text of --help: the tool's description above the list of commands, and what follows
// the list. A command's own help that takes a SOURCE ends with kSourceHelp as well.
inline constexpr const char kToolDescription[] =
    "Программатор: конфигурация устройства из командной строки.\n\n";
inline constexpr const char kSourceHelp[] =
    "SOURCE: файл .cff, файл настроек .json или port:ИМЯ (устройство на порту).\n";
inline constexpr const char kSettingsAndExitCodesHelp[] =
    "Настройки: один JSON-объект с именами элементов формы; список задаётся номером\n"
    "пункта, поле ввода строкой, флажок значением true или false. Не названные\n"
    "элементы сохраняют начальные значения. Время будильника — пять символов, как\n"
    "в поле формы: \"07:30\" или \" 7:05\".\n"
    "Значение, которое устройство сохранит иначе (не целое число, меньше нуля, не\n"
    "кратно шагу, больше наибольшего), и невозможное время включённого будильника\n"
    "encode, write, verify и diff отвергают (код 2), если не задан --as-form.\n\n"
    "Код завершения: 0 успех (различий нет), 1 найдены различия (у check: значения,\n"
    "которые устройство сохранит иначе), 2 неверные\n"
    "аргументы или файлы, 3 отказ порта или устройства.";
// The positional argument of the parser's own help.
inline constexpr const char kCommandArgument[] = "команда и её файлы";
// A command's own help: "%1" its name, "%2" its synopsis, "%3" its summary.
inline constexpr const char kCommandUsage[] =
    "Использование: programmer-cli %1 %2\n%3.\n\nПараметры:\n";
// After a usage error: where the help is.
inline constexpr const char kWhereHelpIs[] = "Справка: programmer-cli --help\n";

} // namespace programmer::words
