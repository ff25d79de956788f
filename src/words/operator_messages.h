#pragma once

// The operator's messages of the command-line tool and its production station: outcomes,
// refusals and notices, each standing once. UTF-8; "%1", "%2", … mark where the arguments
// go (QString::arg fills them).
namespace programmer::words {

// The program's name: the window's title, the creator of a chart and a sheet.
inline constexpr const char* kTitle = "Программатор";

// The command line refused before anything is done (exit code 2, the help's address follows).
inline constexpr const char kNoCommand[] = "не задана команда (%1)";
inline constexpr const char kUnknownCommand[] = "неизвестная команда «%1»";
inline constexpr const char kOptionNotTaken[] = "%1: параметр --%2 не применяется";
// A command with the wrong number of arguments: "%1" its name, "%2" its synopsis.
inline constexpr const char kCommandExpects[] = "%1: ожидается %1 %2";
inline constexpr const char kNoPort[] = "не задан порт (--port P)";
inline constexpr const char kOnePortOnly[] = "эта команда работает с одним портом";
inline constexpr const char kEmptyPortName[] = "--port: пустое имя порта";
inline constexpr const char kEmptyTraceName[] = "--trace: пустое имя файла";
// --operator and --batch: names kept in every record.
inline constexpr const char kEmptyName[] = "--%1: пустое имя";
inline constexpr const char kControlCharactersInName[] = "--%1: управляющие символы в имени";
inline constexpr const char kPortPrefixWithoutName[] = "после «port:» нужно имя порта";
inline constexpr const char kEncodeWithoutOutput[] = "encode: не задан выходной файл (-o FILE.cff)";
inline constexpr const char kReadOutputOrJson[] = "read: задайте либо -o FILE.cff, либо --json";
inline constexpr const char kClockTimeRefused[] =
    "время задаётся как \"ГГГГ-ММ-ДД ЧЧ:ММ:СС\", а задано «%1»";
inline constexpr const char kSheetWithoutOutput[] =
    "sheet: не задан выходной файл (-o FILE.pdf или -o FILE.png)";
inline constexpr const char kSheetKindRefused[] =
    "sheet: «%1»: лист пишется в PDF или PNG (-o FILE.pdf или -o FILE.png)";
inline constexpr const char kSheetWithoutFonts[] =
    "sheet: нет доступа к шрифтам (нужен QGuiApplication)";

// What a command names, as a refusal calls it: "%1 «%2» и %3 «%4» — …".
inline constexpr const char kRoleInputFile[] = "входной файл";
inline constexpr const char kRoleSettingsFile[] = "файл настроек";
inline constexpr const char kRolePort[] = "порт";
inline constexpr const char kRoleOutputFile[] = "выходной файл";
inline constexpr const char kRoleLog[] = "журнал";
inline constexpr const char kRoleTraceFile[] = "файл трассировки";
// Two names of one thing where one of them is written: "%1" and "%3" are roles above.
inline constexpr const char kSameFileTwice[] =
    "%1 «%2» и %3 «%4» — один и тот же файл: команда затёрла бы его; ничего не сделано";
inline constexpr const char kSameDeviceTwice[] =
    "«%1» и «%2» — одно и то же устройство; каждое устройство указывается один раз";
inline constexpr const char kImageIsNotJson[] =
    "-o «%1»: образ конфигурации (256 байт) пишется в файл .cff, а не .json; настройки в JSON "
    "выводит --json (read) или decode";
// With several ports and --trace: the file each port's trace goes to.
inline constexpr const char kTraceFileOfPort[] = "трассировка порта %1: %2";
inline constexpr const char kStdoutRefused[] = "не удалось вывести результат в stdout";
inline constexpr const char kStalePageNotRemoved[] =
    "Не удалось удалить страницу прошлого листа «%1»: %2";

// A settings file: its error, and the values the device would hold otherwise.
inline constexpr const char kSettingsFileError[] = "файл настроек «%1»: %2";
inline constexpr const char kSettingsTakenAsGiven[] = "файл настроек «%1»: принято как есть: %2";
inline constexpr const char kSettingsNotHeld[] =
    "файл настроек «%1»: устройство сохранит не то, что задано:";
inline constexpr const char kFixOrAsForm[] =
    "Исправьте значения или задайте --as-form, чтобы записать их как есть, как это делает "
    "окно.\n";
// An enabled alarm at an impossible time: "%1 (%2)" the control and its caption.
inline constexpr const char kImpossibleAlarmTime[] = "%1 (%2): в образе час %3, минута %4: %5";
// `check` with nothing to report, for a settings file and for an image.
inline constexpr const char kAllValuesHeld[] =
    "Устройство сохранит все значения так, как они заданы.\n";
inline constexpr const char kEveryAlarmTimePossible[] =
    "Время каждого включённого будильника возможно.\n";

// Comparing two images byte by byte: "байт 7: ожидается 0x01, в устройстве 0x00; хранит …".
inline constexpr const char kByteDiffers[] = "байт %1: %2 %3, %4 %5; %6";
inline constexpr const char kExpectedSide[] = "ожидается";
inline constexpr const char kDeviceSide[] = "в устройстве";
inline constexpr const char kReservedByte[] = "резервный байт, настройки его не используют";
inline constexpr const char kByteHolds[] = "хранит ";
inline constexpr const char kDiffersInBytes[] = "различается в %1 байт(ах)";
inline constexpr const char kOnlyUnusedBytesDiffer[] =
    "настройки совпадают, но образы различаются в %1 байт(ах), которые настройки не "
    "используют (резервные байты или биты без значения)";

// A transfer as its progress bar or the station's line names it.
inline constexpr const char kReading[] = "чтение";
inline constexpr const char kWriting[] = "запись";
inline constexpr const char kVerifying[] = "проверка";
inline constexpr const char kBackingUp[] = "резервная копия";

// The outcome on a port's line, and the failures that end its work.
inline constexpr const char kDeviceAnswered[] = "устройство ответило";
inline constexpr const char kDeviceDidNotAnswer[] = "устройство не ответило";
inline constexpr const char kWritten[] = "записано";
inline constexpr const char kWrittenAndVerified[] = "записано и проверено";
inline constexpr const char kMatches[] = "совпадает";
inline constexpr const char kInterrupted[] = "прервано";
inline constexpr const char kDeviceDisconnected[] = "устройство отключено";
inline constexpr const char kPortFailed[] = "ошибка порта";
inline constexpr const char kExchangeInterrupted[] = "обмен прерван";
inline constexpr const char kNoTraceFile[] = "нет файла трассировки";
inline constexpr const char kPortNotOpened[] = "порт не открыт";
inline constexpr const char kInterruptedNothingSaved[] = "%1: прервано, результат не записан";

// The device's clock.
inline constexpr const char kNoClockAnswer[] = "%1: устройство не прислало время";
// A clock the device does not keep: "%1" the port, "%2" what is wrong, "%3" the port again.
inline constexpr const char kClockInvalid[] =
    "%1: %2; установите время: programmer-cli clock set --port %3";
// "%1" the device's time, "%2" the computer's, "%3" the drift.
inline constexpr const char kClockWithComputer[] = "%1 (компьютер: %2; часы устройства %3)";
inline constexpr const char kClockRaw[] = "день недели %1, %2:%3:%4";
inline constexpr const char kClockNotConfirmed[] =
    "%1: устройство не подтвердило установку времени";
inline constexpr const char kClockSet[] = "время установлено: %1";

// The log, the backups and the database of records beside a write.
inline constexpr const char kLogIsSource[] = "журнал «%1» — это записываемая конфигурация";
inline constexpr const char kBackupFolderNotFolder[] = "папка резервных копий «%1»: это не папка";
inline constexpr const char kBackupFolderNotMade[] =
    "папка резервных копий «%1»: не удалось создать";
inline constexpr const char kBackupFolderReadOnly[] =
    "папка резервных копий «%1»: нет права записи";
inline constexpr const char kBackupNotRead[] = "резервная копия не прочитана: %1";
inline constexpr const char kBackupNotSaved[] = "резервная копия не сохранена: %1";
// "%1" the port, "%2" why its backup failed.
inline constexpr const char kNotWrittenWithoutBackup[] = "%1: %2; устройство не записано";
inline constexpr const char kNoBackupNotWritten[] = "не записано: нет резервной копии";
// Where a device's record did not go: "%1" the places below joined by kAnd.
inline constexpr const char kRecordMissed[] = " (в %1 не попало)";
inline constexpr const char kAnd[] = " и ";
inline constexpr const char kIntoLog[] = "журнал";
inline constexpr const char kIntoRecords[] = "базу записей";
inline constexpr const char kRecordNotKept[] = "%1: запись о %2 не сохранена";
inline constexpr const char kRecordsLeftUndelivered[] =
    "в «%1» остались недоставленные записи (%2); их доставит следующий запуск с --records «%3»";
// `records`: its own refusals.
inline constexpr const char kRecordsMomentRefused[] =
    "records: --%1 «%2»: ожидается ГГГГ-ММ-ДД или «ГГГГ-ММ-ДД ЧЧ:ММ[:СС]»";
inline constexpr const char kRecordsShaRefused[] =
    "records: --sha: ожидаются шестнадцатеричные цифры SHA-256";
inline constexpr const char kRecordsOneForm[] =
    "records: --json, --csv, --summary и --chart — что-то одно";
inline constexpr const char kRecordsExcelWithoutCsv[] =
    "records: --excel — вид CSV, задайте его с --csv";
inline constexpr const char kRecordsNoFile[] = "records: нет файла «%1»";

// The station.
inline constexpr const char kStationVerifyTwice[] = "station: --verify и --no-verify вместе";
inline constexpr const char kStationWatchWithoutFolder[] = "station: --watch требует папку";
inline constexpr const char kStationNotFolder[] = "station: «%1» — не папка";
// "%1" the folder, "%2" the process of the other station.
inline constexpr const char kStationFolderTaken[] =
    "station: папку «%1» уже обслуживает другая станция (%2); вторая на той же папке не "
    "запускается";
inline constexpr const char kStationLockFailed[] =
    "station: %1; вторая станция на той же папке не будет замечена";
inline constexpr const char kStationWaiting[] = "Станция ждёт адаптеры в %1; Ctrl-C — закончить.\n";
inline constexpr const char kStationTotals[] = "Итого: записано %1, сбоев %2";
inline constexpr const char kStationCounts[] = "Станция: записано %1, сбоев %2, в работе %3";
// An adapter's line: "%1" the adapter, "%2" its outcome, then the running counts.
inline constexpr const char kStationDeviceLine[] = "%1: %2 [записано: %3, сбоев: %4]";
inline constexpr const char kAdapterWithSerial[] = "%1 (серийный номер %2)";
inline constexpr const char kStationStopping[] =
    "Новые адаптеры не принимаются; дописываются запущенные (%1). Второй Ctrl-C прервёт их.\n";
inline constexpr const char kStationInterrupting[] = "Запущенные обмены прерываются.\n";
// The states of an adapter's line while its device is worked on.
inline constexpr const char kWaitingForDevice[] = "ждёт устройство";
inline constexpr const char kConnecting[] = "подключение";
inline constexpr const char kProbing[] = "проверка связи";
inline constexpr const char kSettingClock[] = "установка часов";
inline constexpr const char kWrittenClockNotSet[] = "записано, но часы не установлены";
inline constexpr const char kAndClockSet[] = ", часы установлены";
inline constexpr const char kFailedBecause[] = "сбой: %1";
// The lock that keeps a second station off a folder.
inline constexpr const char kUnknownProcess[] = "процесс неизвестен";
inline constexpr const char kProcess[] = "процесс %1";
inline constexpr const char kNamedProcess[] = "процесс %1, %2";
inline constexpr const char kLockFileError[] = "файл блокировки «%1»: %2";
inline constexpr const char kLockFileRecreated[] = "файл блокировки «%1» всё время пересоздаётся";

// The records as `records` lists them: an outcome's word, the table's and the summary's heads.
inline constexpr const char kVerifiedWord[] = "проверено";
inline constexpr const char kFailedWord[] = "сбой";
inline constexpr const char* const kRecordsTableHeads[] = {
    "Время",   "Станция", "Оператор", "Партия",        "Адаптер", "Итог",
    "SHA-256", "Повторы", "мс",       "Уход часов, с", "Сбой"};
inline constexpr const char* const kSummaryHeads[] = {"День",           "Станция",    "Устройств",
                                                      "С первого раза", "Записано",   "Проверено",
                                                      "Сбоев",          "Частые сбои"};
// A log that cannot take a line, and why.
inline constexpr const char kLogFailed[] = "журнал «%1»: %2";

// The records' chart (records --chart): its headings, legends and notes, and its refusals.
inline constexpr const char kChartNoDescription[] = "без описания";
inline constexpr const char kChartHeading[] = "Записи устройств";
inline constexpr const char kChartHeadingPeriod[] = "Записи устройств за %1 (записей: %2)";
inline constexpr const char kChartFirstPassOverall[] =
    "С первого раза %1 устройств (%2 из %3 по дням)";
inline constexpr const char kChartFailures[] = "сбоев: %1";
inline constexpr const char kChartYieldPanel[] = "Выход годных с первого раза по дням";
inline constexpr const char kChartYieldLine[] = "с первого раза, % устройств дня";
inline constexpr const char kChartYieldOverall[] = "за весь период: %1";
inline constexpr const char kChartDevicesBars[] = "устройств за день";
inline constexpr const char kChartFailuresPanel[] = "Частые сбои за период";
inline constexpr const char kChartFailuresOfAttempts[] = "сбоев: %1 из %2 попыток";
inline constexpr const char kChartNoFailures[] = "Сбоев нет: все попытки удались";
inline constexpr const char kChartOtherFailures[] = "прочие (видов: %1)";
inline constexpr const char kChartSeconds[] = "с";
inline constexpr const char kChartMinutes[] = "мин";
inline constexpr const char kChartHours[] = "ч";
inline constexpr const char kChartDays[] = "сут";
inline constexpr const char kChartDriftPanel[] = "Уход часов устройств по дням";
inline constexpr const char kChartNoDrift[] =
    "Уход часов не измерялся: ни в одной записи нет показаний часов устройства";
inline constexpr const char kChartDriftLargest[] = "наибольший";
inline constexpr const char kChartDriftMedian[] = "медиана";
inline constexpr const char kChartDriftMeasured[] = "по модулю; устройств с часами: %1";
inline constexpr const char kChartDriftBeyond[] = "за шкалой дней: %1, наибольший уход %2";
inline constexpr const char kChartNoRecords[] =
    "Нет записей: отбор не пропустил ни одной записи, рисовать нечего";
inline constexpr const char kChartTitle[] = "Записи устройств: выход годных, сбои, уход часов";
inline constexpr const char kChartDescription[] = "Программатор, programmer-cli records --chart";
inline constexpr const char* kChartCreator = kTitle;
inline constexpr const char kChartBadSuffix[] =
    "--chart «%1»: рисунок пишется в PNG, SVG или PDF — имя файла должно кончаться на .png, .svg "
    "или .pdf";
inline constexpr const char kChartIsTheDatabase[] =
    "--chart «%1» — это файл базы записей «%2»: рисунок затёр бы его; ничего не сделано";
inline constexpr const char kChartNoFonts[] =
    "--chart: нет доступа к шрифтам (нужен QGuiApplication)";

// Windows: the station and its database are Linux's only.
inline constexpr const char kStationLinuxOnly[] =
    "station: станция работает только в Linux (она ждёт адаптеры в /dev/serial/by-id); в "
    "Windows устройства записывает команда write --port COMn";
inline constexpr const char kRecordsCommandLinuxOnly[] =
    "records: база записей ведётся только в Linux, как и станция; в Windows пользуйтесь "
    "журналом --log";
inline constexpr const char kRecordsOptionLinuxOnly[] =
    "--records: база записей ведётся только в Linux, как и станция; в Windows пользуйтесь --log";

// The window and the page: the status line after each device command, the boxes and their
// buttons, the window's command line and the page's port.
// The main page's command buttons: the connection, the clock, the file and the device.
namespace button {
inline constexpr const char kConnect[] = "Подключить";
inline constexpr const char kDisconnect[] = "Отключить";
inline constexpr const char kSetClock[] = "Синхронизировать время";
inline constexpr const char kCheckClock[] = "Проверить время";
inline constexpr const char kSave[] = "Сохранить в файл";
inline constexpr const char kLoad[] = "Загрузить из файла";
inline constexpr const char kWrite[] = "Прошивка параметров";
inline constexpr const char kRead[] = "Чтение параметров";
} // namespace button

// The main page's connection frame: its labels, and the names a screen reader gives the port
// list and the progress bar, which show no caption of their own.
namespace connection {
inline constexpr const char kPortLabel[] = "Порт :";
inline constexpr const char kPortName[] = "Порт";
inline constexpr const char kStatusLabel[] = "Состояние :";
inline constexpr const char kProgressName[] = "Ход обмена";
// A port's tooltip in the port list: what the system tells about its adapter.
inline constexpr const char kPortMaker[] = "Изготовитель: ";
inline constexpr const char kPortSerialNumber[] = "Серийный номер: ";
} // namespace connection

// The name a screen reader gives the row of page tabs.
inline constexpr const char kPagesName[] = "Страницы";

namespace status {
inline constexpr const char* kConnected = "Подключено";
// The port opened but the device did not answer the probe: the commands stay offered, so that
// a device switched on later is used without connecting again.
inline constexpr const char* kNoAnswer = "Порт открыт, устройство не отвечает";
inline constexpr const char* kNoAnswerTip =
    "Устройство не ответило на проверку связи: проверьте питание и кабель. Команды можно "
    "давать, как только оно включится.";
inline constexpr const char* kConnectFailed = "Ошибка 0";
inline constexpr const char* kDisconnected = "Отключено";
inline constexpr const char* kDeviceGone = "Устройство отключено";
inline constexpr const char* kClockSet = "Синхронизировано";
// A clock set not confirmed, a clock query not answered.
inline constexpr const char* kFailed = "Ошибка";
// The page in a browser that cannot reach a serial port.
inline constexpr const char* kPortUnavailable = "Порт недоступен";
// The tooltip of a clock that no clock shows: "%1" what is wrong, "%2" the button that sets it.
inline constexpr const char kInvalidClockTip[] = "%1; установите время кнопкой «%2».";
} // namespace status

// The completion message.
inline constexpr const char* kDoneTitle = "OK";
inline constexpr const char* kDone = "Готово";

inline constexpr const char* kCancel = "Отмена";

// The box before a write or a save of values that the device will not hold as typed: its
// title, the line above the values, and the button that goes on.
namespace held_values {
inline constexpr const char kTitle[] = "Проверка значений";
inline constexpr const char kIntro[] = "Устройство сохранит не то, что набрано:\n";
inline constexpr const char kWriteAsIs[] = "Записать как есть";
inline constexpr const char kSaveAsIs[] = "Сохранить как есть";
} // namespace held_values

// The box before the window closes with a form that holds changes.
namespace save_changes {
inline constexpr const char kQuestion[] = "Сохранить изменения?";
inline constexpr const char kSave[] = "Сохранить";
inline constexpr const char kDiscard[] = "Не сохранять";
} // namespace save_changes

// A file dropped on the window that is not a configuration file; %1 is its name.
inline constexpr const char kNotConfigFile[] =
    "«%1» не файл конфигурации: загружаются только файлы .cff.";

// The window's file dialogs: the type, size and unit words of their file lists.
namespace file_list {
inline constexpr const char kFolder[] = "Папка";
inline constexpr const char kConfigFile[] = "Файл конфигурации";
inline constexpr const char kFile[] = "Файл";
// A file of another type; %1 is its suffix in capitals.
inline constexpr const char kFileOfType[] = "Файл %1";
// "байт" after a count: 2, 3, 4, 22 … байта; 1, 5 … 21 байт.
inline constexpr const char kBytesFew[] = "байта";
inline constexpr const char kBytes[] = "байт";
inline constexpr const char kKilobytes[] = "КБ";
inline constexpr const char kMegabytes[] = "МБ";
inline constexpr const char kGigabytes[] = "ГБ";
inline constexpr const char kTerabytes[] = "ТБ";
} // namespace file_list

// The pictures of the pages that `programmer --screenshot` writes; %1 is a path.
namespace screenshots {
inline constexpr const char kNotDrawn[] = "Не удалось построить снимок %1";
inline constexpr const char kFolderNotCreated[] = "Не удалось создать папку %1";
} // namespace screenshots

// The window's command line: its --help, and the refusals before the window opens.
namespace command_line {
inline constexpr const char kDescription[] =
    "Программатор: настройки устройства-контроллера; записывает их в устройство через "
    "последовательный порт, читает обратно, сохраняет и загружает файлы конфигурации .cff.";
// %1 is the load button's caption.
inline constexpr const char kFileArgument[] =
    "Файл конфигурации, загружаемый при запуске, как командой «%1».";
inline constexpr const char kPortOption[] =
    "Добавляет последовательный порт в список и выбирает его; может повторяться.";
inline constexpr const char kTraceOption[] =
    "Записывает каждый байт линии в ФАЙЛ со временем в миллисекундах от открытия порта.";
inline constexpr const char kScreenshotOption[] =
    "Сохраняет снимок каждой страницы в КАТАЛОГ и завершается; дисплей не нужен.";
inline constexpr const char kExportLayoutOption[] =
    "Записывает раскладку окна (имена, виды, положения, подписи и списки элементов) в ФАЙЛ JSON "
    "и завершается; дисплей не нужен.";
// The values of the options, as the descriptions name them.
inline constexpr const char kNameValue[] = "ИМЯ";
inline constexpr const char kFileValue[] = "ФАЙЛ";
inline constexpr const char kFolderValue[] = "КАТАЛОГ";
inline constexpr const char kNoDisplay[] =
    "programmer: нет дисплея (не заданы DISPLAY и WAYLAND_DISPLAY); снимки страниц без дисплея: "
    "programmer --screenshot КАТАЛОГ\n";
inline constexpr const char kOneFileOnly[] =
    "programmer: при запуске загружается только один файл конфигурации\n";
} // namespace command_line

// The page's note where the browser cannot reach a serial port.
inline constexpr const char* kNoSecureContext =
    "Порт недоступен: страница открыта не по https:// и не с localhost; файлы загружаются, "
    "правятся и сохраняются.";
inline constexpr const char* kNoWebSerial =
    "Порт недоступен: этот браузер не поддерживает Web Serial (нужен Chrome или Edge); файлы "
    "загружаются, правятся и сохраняются.";

// The page's serial port (web/site/serial.js reads these through form_texts_json): why the
// browser refused to open it or why it stopped, and its name when the browser tells no USB ids.
namespace web_port {
inline constexpr const char kBusy[] = "порт занят другой программой";
inline constexpr const char kAlreadyOpen[] = "порт уже открыт";
inline constexpr const char kClosed[] = "порт закрылся";
inline constexpr const char kUnnamed[] = "порт";
// The answer to a request for low latency: the browser does not set an adapter's latency.
inline constexpr const char kNoLowLatency[] = "не настраивается в браузере";
} // namespace web_port

// The kind of file a save offers.
inline constexpr const char* kConfigFiles = "Файлы конфигурации";

} // namespace programmer::words
