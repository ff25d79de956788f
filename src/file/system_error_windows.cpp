/*
 * Turns a Windows error code into a short Russian phrase in UTF-8. Codes listed in the switch get
 * a fixed phrase, and several codes may share one. For the rest the text comes from
 * FormatMessageW, is trimmed at its end and converted from UTF-16. When that leaves nothing, the
 * phrase carries the bare number instead, so the result is not empty on that path.
 */
#include "file/system_error.h"
#include "file/windows_path.h"

#include <windows.h>

namespace programmer::file {
namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64's headers do not name.
constexpr DWORD kDiskQuotaExceeded = 1295;

} // namespace

std::string systemErrorText(int error) {
    // The ERROR_ constants are compared as DWORD; a code above INT_MAX that arrived as a negative
    // int gets its unsigned value back here.
    switch (DWORD(error)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "нет такого файла или каталога";
    case ERROR_ACCESS_DENIED:
        return "нет прав доступа";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return "файл занят другой программой";
    case ERROR_BUSY:
        return "устройство или файл заняты";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "на диске нет места";
    case ERROR_FILE_TOO_LARGE:
        return "превышен допустимый размер файла";
    case kDiskQuotaExceeded:
        return "превышена дисковая квота";
    case ERROR_DIRECTORY:
        return "часть пути не является каталогом";
    case ERROR_FILENAME_EXCED_RANGE:
        return "слишком длинное имя";
    case ERROR_INVALID_NAME:
    case ERROR_NO_UNICODE_TRANSLATION:
        return "недопустимое имя файла";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "файл уже существует";
    case ERROR_WRITE_PROTECT:
        return "файловая система доступна только для чтения";
    case ERROR_NOT_READY:
        return "устройство не готово";
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
        return "ошибка ввода-вывода";
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return "нет такого устройства";
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
        return "сетевой ресурс недоступен";
    case ERROR_CANT_RESOLVE_FILENAME:
        return "слишком много символических ссылок";
    default:
        break;
    }
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the call allocates the text itself and stores its address through the
    // cast &text, so LocalFree must release it. IGNORE_INSERTS leaves marks such as %1 as they
    // are, since no arguments are passed for them.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // The text is copied before its buffer is freed. On failure the length is 0 and LocalFree
    // accepts the null pointer.
    std::wstring words = length > 0 && text ? std::wstring(text, length) : std::wstring();
    ::LocalFree(text);
    // The system's sentence ends with a full stop and a line end; the message goes on after it.
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' ||
                              words.back() == L' ' || words.back() == L'.'))
        words.pop_back();
    if (words.empty())
        return "системная ошибка " + std::to_string(error);
    return windows::utf8(words);
}

} // namespace programmer::file
