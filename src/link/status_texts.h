#pragma once

#include "link/device.h"

#include <string>

// What the status line says after each device command, in the window and in the page.
namespace programmer::link::status {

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

// The status line's tooltip for a clock reading: why a clock no clock shows is wrong and how
// to set it; empty for a valid one.
inline std::string clockTip(const ClockReading& reading) {
    if (isClockValid(reading))
        return {};
    return invalidClockText(reading) + "; установите время кнопкой «Синхронизировать время».";
}

} // namespace programmer::link::status
