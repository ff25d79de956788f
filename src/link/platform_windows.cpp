#include "link/platform_windows.h"

#include "link/words.h"

#include <windows.h>

#include <array>

namespace programmer::link::platform {

QString systemErrorText(unsigned long error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text = length ? QString::fromWCharArray(buffer, int(length)).trimmed() : QString();
    LocalFree(buffer);
    return text.isEmpty() ? QString::fromStdString(words::systemError(error)) : text;
}

bool portGoneError(unsigned long error) {
    switch (error) {
    case ERROR_ACCESS_DENIED: // USB serial drivers, once the adapter is unplugged
    case ERROR_BAD_COMMAND:   // the same
    case ERROR_GEN_FAILURE:   // the same
    case ERROR_DEVICE_REMOVED:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_OPERATION_ABORTED: // a pending call ended by the driver's removal
    case ERROR_NOT_READY:         // Wine, for a line that has hung up
    case ERROR_FILE_NOT_FOUND:
    case ERROR_DEV_NOT_EXIST:
        return true;
    default:
        return false;
    }
}

bool portPresent(const QString& path) {
    // The DOS device name alone: "COM5" of "\\.\COM5".
    const QString name = path.section(QLatin1Char('\\'), -1);
    if (name.isEmpty())
        return false;
    std::array<wchar_t, 1024> target{};
    return QueryDosDeviceW(name.toStdWString().c_str(), target.data(), DWORD(target.size())) != 0 ||
           GetLastError() != ERROR_FILE_NOT_FOUND;
}

} // namespace programmer::link::platform
