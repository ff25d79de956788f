#pragma once

#include "words/fill_in.h"

// The system's errors as the programs tell them: files, folders, ports, databases and
// settings files that cannot be used, each standing once. UTF-8; "%1", "%2", … mark where
// the arguments go.
namespace programmer::words {

// Saving and loading a file: the sentence around the reason, then the reasons themselves.
// Shown by the window, the tool and the page whenever a file cannot be saved or loaded.
inline constexpr const char kFileSaveFailed[] = "Не удалось сохранить файл «%1»: %2";
// As above, for a file that cannot be read.
inline constexpr const char kFileLoadFailed[] = "Не удалось загрузить файл «%1»: %2";
// A save or a load asked for without a file name.
inline constexpr const char kFileNameMissing[] = "не задано имя файла";
// The system took fewer bytes than were written and said nothing more.
inline constexpr const char kWriteCutShort[] = "запись оборвалась";
// A file larger than the limit (%1 bytes) is not read.
inline constexpr const char kFileTooLarge[] = "файл больше %1 байт";
// A configuration file of %1 bytes where the image takes %2.
inline constexpr const char kConfigFileWrongSize[] = "в нём %1 байт, а нужно %2";
// The file is there but only for reading (Windows' read-only attribute).
inline constexpr const char kFileReadOnly[] = "файл доступен только для чтения";

// What stands at a file's path when it is not a regular file.
inline constexpr const char kIsFolder[] = "это каталог, а не файл";
inline constexpr const char kIsFifo[] = "это именованный канал (FIFO), а не файл";
inline constexpr const char kIsNamedPipe[] = "это именованный канал, а не файл";
inline constexpr const char kIsSocket[] = "это сокет, а не файл";
inline constexpr const char kIsCharacterDevice[] = "это символьное устройство, а не файл";
inline constexpr const char kIsBlockDevice[] = "это блочное устройство, а не файл";
inline constexpr const char kIsDevice[] = "это устройство, а не файл";
// A Windows reserved device name (CON, NUL, COM1, …) given as a file name.
inline constexpr const char kIsDeviceName[] = "это имя устройства, а не файл";
inline constexpr const char kNotRegularFile[] = "это не обычный файл";
// A path whose symbolic links lead round in a circle.
inline constexpr const char kSymlinkLoop[] = "символические ссылки образуют петлю";

// The folder a file is to be saved in: %1 the folder, %2 the system's reason.
inline constexpr const char kFolderFailed[] = "каталог «%1»: %2";
inline constexpr const char kNotAFolder[] = "«%1» — не каталог";
// A folder in a kernel's file system (%2: proc, sysfs, …) that keeps no files.
inline constexpr const char kFolderInKernelFileSystem[] =
    "каталог «%1» — в файловой системе ядра (%2), в ней файлы не сохраняются";
// A folder that refuses a new file (read-only, full, or without write rights).
inline constexpr const char kFolderTakesNoFiles[] = "каталог «%1» не принимает новые файлы";

// The ports: the word the link's port messages begin with ("Порт P: …"), which the records'
// summary strips to count one fault of several adapters as one.
inline constexpr const char kPortLead[] = "Порт ";

// The records' database: reaching it (%1 the database as shown, %2 what failed, %3 why).
inline constexpr const char kRecordsDatabaseFailed[] = "база записей «%1»: %2: %3";
inline constexpr const char kNoSqlDriver[] = "нет драйвера Qt SQL";
inline constexpr const char kInstallPostgresDriver[] = "установите пакет libqt6sql6-psql";
inline constexpr const char kInstallSqliteDriver[] = "установите пакет libqt6sql6-sqlite";
inline constexpr const char kNoConnection[] = "нет соединения";
inline constexpr const char kQueryRefused[] = "запрос не принят";
inline constexpr const char kQueryFailed[] = "запрос не выполнен";
// The server is away: %1 why, %2 the spool the records wait in.
inline constexpr const char kRecordsSpooled[] =
    "%1; записи копятся в «%2» и будут доставлены, когда сервер вернётся";
// The server is back: %1 the database, %2 how many spooled records went to it.
inline constexpr const char kRecordsDelivered[] =
    "база записей «%1» снова доступна: доставлено записей из хранилища: %2";
// A database that is not ours, or of a newer schema (%2) than this program knows (%3).
inline constexpr const char kNotRecordsDatabase[] =
    "«%1»: это не база записей Программатора (в ней другие таблицы); она оставлена как есть";
inline constexpr const char kSchemaTooNew[] =
    "«%1»: схема записей версии %2 новее этой программы (она знает версию %3); база оставлена "
    "как есть, обновите programmer-cli";

// The records' SQLite file: %1 the system's reason.
inline constexpr const char kDatabaseFileNotCreated[] = "файл не создан: %1";
inline constexpr const char kDatabaseFileNotOpened[] = "не открыт: %1";
inline constexpr const char kNotSqliteFile[] = "это не база SQLite; файл оставлен как есть";

// Where the records go, as given on the command line.
inline constexpr const char kNoRecordsTarget[] = "не задан файл или сервер";
inline constexpr const char kUnknownRecordsTarget[] = "известны только файл SQLite и postgresql://";
// %1: why the address cannot be read.
inline constexpr const char kBadServerAddress[] = "неверный адрес сервера (%1)";
inline constexpr const char kPasswordOnCommandLine[] =
    "пароль в командной строке не принимается: задайте его в файле ~/.pgpass или в переменной "
    "PGPASSWORD";
inline constexpr const char kNoDatabaseNamed[] =
    "не названа база данных (postgresql://СЕРВЕР/БАЗА)";
// %1: the parameter of the address not known.
inline constexpr const char kBadServerParameter[] = "неверный параметр «%1»";

// A settings file (JSON) refused: where (%1 line, %2 column) and why (%3).
inline constexpr const char kInvalidJson[] = "неверный JSON (строка %1, столбец %2): %3";
inline constexpr const char kJsonNotAnObject[] =
    "ожидается JSON-объект вида {\"имя элемента\": значение}";
// Why the JSON text cannot be read.
inline constexpr const char kJsonUnclosedString[] = "строка не закрыта кавычкой";
inline constexpr const char kJsonCutShort[] = "текст оборвался";
inline constexpr const char kJsonNotUtf8[] = "байты не в кодировке UTF-8";
inline constexpr const char kJsonControlCharacter[] = "управляющий символ внутри строки";
inline constexpr const char kJsonBadEscape[] = "неверная escape-последовательность";
inline constexpr const char kJsonBadUnicodeEscape[] = "неверная escape-последовательность \\u";
inline constexpr const char kJsonLoneSurrogate[] = "одиночная половина суррогатной пары";
inline constexpr const char kJsonBadNumber[] = "неверное число";
inline constexpr const char kJsonValueExpected[] = "ожидается значение";
inline constexpr const char kJsonTrailingText[] = "после значения идёт лишний текст";
inline constexpr const char kJsonNameExpected[] = "ожидается имя в кавычках";
inline constexpr const char kJsonColonExpected[] = "ожидается «:» после имени";
inline constexpr const char kJsonObjectSeparatorExpected[] = "ожидается «,» или «}»";
inline constexpr const char kJsonArraySeparatorExpected[] = "ожидается «,» или «]»";
inline constexpr const char kJsonTooDeep[] = "слишком глубокая вложенность";

// A settings file's member refused: %1 the control's name.
inline constexpr const char kUnknownControl[] = "неизвестный элемент формы: %1";
inline constexpr const char kControlTwice[] = "элемент %1 задан дважды";
// A value of the wrong type: %2 what the control takes, %3 what was written.
inline constexpr const char kControlWrongType[] = "элемент %1: ожидается %2, а задано %3";
inline constexpr const char kListIndexExpected[] = "номер пункта списка (целое число от 0 до %1)";
inline constexpr const char kFieldTextExpected[] = "текст поля ввода (строка)";
inline constexpr const char kCheckStateExpected[] = "состояние флажка (true или false)";
// A list index %2 outside 0..%3.
inline constexpr const char kListIndexOutside[] = "элемент %1: номер пункта %2 вне списка (0..%3)";
// A time field given text it cannot hold (%2).
inline constexpr const char kTimeFieldRefuses[] =
    "элемент %1: поле не может содержать %2 (время пишется пятью знаками: \"07:30\", \" 7:05\")";

} // namespace programmer::words
