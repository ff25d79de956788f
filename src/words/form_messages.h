#pragma once

#include "words/fill_in.h"

// The form layer's messages: values the device will not hold as they were typed, and the
// descriptions of settings. UTF-8; "%1", "%2", … mark where the arguments go.
namespace programmer::words {

// Why a typed value is not held as typed (%1: a number with its unit).
inline constexpr const char kNotAWholeNumber[] = "не целое число";
inline constexpr const char kBelowZero[] = "меньше нуля";
inline constexpr const char kNotAStep[] = "не кратно шагу %1";
inline constexpr const char kAboveRange[] = "больше наибольшего значения (от 0 до %1)";
inline constexpr const char kTimeIncomplete[] = "время набрано не полностью";
inline constexpr const char kTimeImpossible[] =
    "такого времени нет на часах (часы от 0 до 23, минуты от 0 до 59)";

// The sentence about such a value: %1 what the device keeps, %2 the reason above.
inline constexpr const char kDeviceWillHold[] = "Устройство сохранит «%1»: %2.";
// An alarm time that is not on the clock: %1 the time, %2 the reason.
inline constexpr const char kAlarmWillNotFire[] = "Время %1: %2; будильник не сработает.";

// A check box as a description of the settings shows it.
inline constexpr const char kChecked[] = "да";
inline constexpr const char kUnchecked[] = "нет";

} // namespace programmer::words
