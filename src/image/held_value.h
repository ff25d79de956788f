#pragma once

#include "controls.h"
#include "image.h"
#include "settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the device will hold for the text of an edit box. The image keeps each number in one
// byte (durations in steps of 100 ms, the transmit time in steps of 5 minutes, the input 1
// frequency limits in 16 bits of 4 Hz steps) and wraps what does not fit, so a typed value
// can come back from the device as another one. Everything here is found by running the
// codec itself (encode the text, decode the image back), so that it cannot drift from it.
namespace programmer::image {

enum class HeldReason {
    Fits,           // the device holds the value typed
    NotANumber,     // not a whole number: stored as 0
    BelowZero,      // wraps to a large value
    NotAStep,       // not a whole number of the control's steps: cut down to one
    AboveRange,     // above the largest value the image holds: wraps
    IncompleteTime, // an alarm time with a blank or a part that is not a number
    ImpossibleTime, // an alarm time that no clock shows: hour above 23 or minute above 59
};

struct HeldValue {
    std::string held; // the text the form shows once the device gives the value back
    HeldReason reason = HeldReason::Fits;
    // The numbers an edit box can hold: from 0 to `largest` in steps of `step`.
    std::int64_t step = 1;
    std::int64_t largest = 0;
    bool fits() const { return reason == HeldReason::Fits; }
};

// What the device will hold for `text` typed into the edit box named `control` (a name of
// the control table). Every edit box is judged as if its value travelled, whatever input 1's
// mode. A name that is not an edit box gives a value that fits.
HeldValue heldValue(std::string_view control, std::string_view text);

// Why the device holds another value, in the operator's words, with the control's unit:
// "больше наибольшего значения (от 0 до 25500 ms)". Empty for a value that fits.
std::string reasonText(const HeldValue& value, std::string_view unit = {});

// One sentence for a tooltip or a message: "Устройство сохранит «4400»: больше наибольшего
// значения (от 0 до 25500 ms)."
std::string heldSentence(const HeldValue& value, std::string_view unit = {});

// An edit box whose text the device will not hold as typed.
struct UnheldValue {
    std::size_t index = 0; // in the controlsOf order
    std::string name;      // the control's name, e.g. "P1_l_l"
    Captions captions;     // where the window shows it
    std::string text;      // the text typed
    HeldValue value;       // what the device will hold, and why
};

// Every edit box of `settings` whose text the device will not hold, in the window's order.
// An alarm's time counts only while the alarm is enabled: a disabled alarm never fires.
std::vector<UnheldValue> unheldValues(const Settings& settings);

// An enabled alarm whose stored time no clock shows, with the bytes as the image holds them
// (the form shows only the last two digits of each).
struct ImpossibleAlarmTime {
    std::size_t index = 0; // of the alarm's time box, in the controlsOf order
    int alarm = 0;         // 1..5
    int hour = 0;
    int minute = 0;
};
std::vector<ImpossibleAlarmTime> impossibleAlarmTimes(const Image& image);

// Whether a clock shows hour and minute: hour 0..23, minute 0..59.
bool isClockTime(int hour, int minute);

} // namespace programmer::image
