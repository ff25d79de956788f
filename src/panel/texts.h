#pragma once

#include "link/device.h"

#include <string>

// The words of the operator's faces (the window and the page): the status line after each
// device command, the boxes and their buttons.
namespace programmer::panel {

inline constexpr const char* kTitle = "Программатор";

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

// The status line's tooltip for a clock reading: why a clock no clock shows is wrong and how
// to set it; empty for a valid one.
inline std::string clockTip(const link::ClockReading& reading) {
    if (link::isClockValid(reading))
        return {};
    return link::invalidClockText(reading) + "; установите время кнопкой «Синхронизировать время».";
}
} // namespace status

// The completion message.
inline constexpr const char* kDoneTitle = "OK";
inline constexpr const char* kDone = "Готово";

inline constexpr const char* kCancel = "Отмена";

// The page's note where the browser cannot reach a serial port.
inline constexpr const char* kNoSecureContext =
    "Порт недоступен: страница открыта не по https:// и не с localhost; файлы загружаются, "
    "правятся и сохраняются.";
inline constexpr const char* kNoWebSerial =
    "Порт недоступен: этот браузер не поддерживает Web Serial (нужен Chrome или Edge); файлы "
    "загружаются, правятся и сохраняются.";
// The kind of file a save offers.
inline constexpr const char* kConfigFiles = "Файлы конфигурации";

} // namespace programmer::panel
