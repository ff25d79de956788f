/*
 * Maps an errno value to a reason through a switch, leaving unlisted values to the C library.
 */
#include "file/system_error.h"

#include <cerrno>
#include <cstring>

namespace programmer::file {

// `error` is a copy: a caller whose cleanup may change errno saves it first, as createNew() does
// before unlink().
std::string systemErrorText(int error) {
    switch (error) {
    case ENOENT:
        return "нет такого файла или каталога";
    case EACCES:
    case EPERM:
        return "нет прав доступа";
    case EBUSY:
        return "устройство или файл заняты";
    case ENOSPC:
        return "на диске нет места";
    case EFBIG:
        return "превышен допустимый размер файла";
#ifdef EDQUOT
    case EDQUOT:
        return "превышена дисковая квота";
#endif
    case EISDIR:
        return "это каталог";
    case ENOTDIR:
        return "часть пути не является каталогом";
    case ENAMETOOLONG:
        return "слишком длинное имя";
    case EIO:
        return "ошибка ввода-вывода";
    case ENOTTY:
        return "устройство не является терминалом";
    case EROFS:
        return "файловая система доступна только для чтения";
    case ENXIO:
        return "нет такого устройства";
    case ENODEV:
        return "устройство не поддерживается";
    case ELOOP:
        return "слишком много символических ссылок";
    default:
        // strerror() may reuse its buffer on a later call; returning std::string copies the text
        // out. Its language follows the process locale.
        return std::strerror(error);
    }
}

} // namespace programmer::file
