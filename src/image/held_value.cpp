#include "held_value.h"

#include "codec.h"
#include "number.h"
#include "positions.h"
#include "words/form_messages.h"

#include <optional>
#include <variant>

namespace programmer::image {

namespace {

// A text that no decode writes: a box still holding it after a decode was not set by it.
constexpr std::string_view kUnset = "\x01";

std::string* textOf(const ControlRef& control) {
    std::string* const* text = std::get_if<std::string*>(&control.value);
    return text ? *text : nullptr;
}

// The masked alarm time box, the one edit box that holds only some texts.
bool isTimeBox(const ControlRef& control) {
    return control.accepts != nullptr;
}

using HeldTexts = std::vector<std::optional<std::string>>;

// Per control, the text that a decode sets an edit box to once the texts of `typed` have
// been encoded: each decoding form takes the typed texts, is encoded, and its image decoded
// back onto it with every text unset; the first decode that sets a box gives its text.
HeldTexts heldTexts(const Settings& typed) {
    Settings source = typed;
    const std::vector<ControlRef> sourceRefs = controlsOf(source);
    HeldTexts held(sourceRefs.size());
    for (const Settings& start : decodingForms()) {
        Settings form = start;
        const std::vector<ControlRef> refs = controlsOf(form);
        for (std::size_t i = 0; i < refs.size(); ++i)
            if (std::string* text = textOf(refs[i]))
                *text = *textOf(sourceRefs[i]);
        const Image image = encode(form);
        for (const ControlRef& ref : refs)
            if (std::string* text = textOf(ref))
                *text = kUnset;
        decode(image, form);
        for (std::size_t i = 0; i < refs.size(); ++i)
            if (const std::string* text = textOf(refs[i]); text && *text != kUnset && !held[i])
                held[i] = *text;
    }
    return held;
}

// What a decode of `image` onto `start` sets the edit box `index` to, if it sets it.
std::optional<std::string> decodedText(const Settings& start, std::size_t index,
                                       const Image& image) {
    Settings form = start;
    const std::vector<ControlRef> refs = controlsOf(form);
    std::string* text = textOf(refs[index]);
    *text = kUnset;
    decode(image, form);
    if (*text == kUnset)
        return std::nullopt;
    return *text;
}

struct Scale {
    std::int64_t step = 1;
    std::int64_t largest = 0;
};

// Per number box, its step and its largest value: what a decode makes of the box's bytes
// holding 1 in the lowest and 0 in the others, and of all of them holding 0xFF.
const std::vector<Scale>& scales() {
    static const std::vector<Scale> table = [] {
        Settings scratch;
        const std::vector<ControlRef> refs = controlsOf(scratch);
        const std::vector<std::vector<std::size_t>>& positions = positionsOfControls();
        std::vector<Scale> made(refs.size());
        std::vector<bool> found(refs.size(), false);
        for (const Settings& start : decodingForms()) {
            const Image base = encode(start);
            for (std::size_t i = 0; i < refs.size(); ++i) {
                if (found[i] || !textOf(refs[i]) || isTimeBox(refs[i]) || positions[i].empty())
                    continue;
                Image one = base, all = base;
                for (std::size_t k : positions[i]) {
                    one[k] = k == positions[i].front() ? 1 : 0;
                    all[k] = 0xFF;
                }
                const std::optional<std::string> step = decodedText(start, i, one);
                const std::optional<std::string> largest = decodedText(start, i, all);
                if (!step || !largest)
                    continue;
                made[i] = {parseNumber(*step), parseNumber(*largest)};
                found[i] = true;
            }
        }
        return made;
    }();
    return table;
}

// The scale is looked up first only where a value does not fit: finding the scales runs the
// codec a few thousand times, which a form whose values all fit never needs.
HeldValue judgeNumber(std::string_view text, const std::string& held, std::size_t index) {
    HeldValue value{held};
    const NumberReading typed = readNumber(text);
    if (typed.kind == NumberReading::Number && typed.value == parseNumber(held))
        return value;
    const Scale& scale = scales()[index];
    value.step = scale.step;
    value.largest = scale.largest;
    switch (typed.kind) {
    case NumberReading::NotANumber:
        value.reason = HeldReason::NotANumber;
        return value;
    case NumberReading::OutOfRange:
        value.reason = typed.negative ? HeldReason::BelowZero : HeldReason::AboveRange;
        return value;
    case NumberReading::Number:
        break;
    }
    if (typed.value < 0)
        value.reason = HeldReason::BelowZero;
    else if (typed.value > scale.largest)
        value.reason = HeldReason::AboveRange;
    else
        value.reason = HeldReason::NotAStep;
    return value;
}

// The hour and the minute of a time box's text, as far as they are numbers.
struct TimeParts {
    NumberReading hour, minute;
    bool complete() const {
        return hour.kind == NumberReading::Number && minute.kind == NumberReading::Number;
    }
};
TimeParts timeParts(std::string_view text) {
    if (text.size() != 5 || text[2] != ':')
        return {};
    return {readNumber(text.substr(0, 2)), readNumber(text.substr(3, 2))};
}

HeldValue judgeTime(std::string_view text, const std::string& held) {
    HeldValue value{held, HeldReason::Fits, 1, 0};
    const TimeParts typed = timeParts(text);
    const TimeParts stored = timeParts(held);
    if (!typed.complete() || !stored.complete() || typed.hour.value != stored.hour.value ||
        typed.minute.value != stored.minute.value)
        value.reason = HeldReason::IncompleteTime;
    else if (!isClockTime(typed.hour.value, typed.minute.value))
        value.reason = HeldReason::ImpossibleTime;
    return value;
}

HeldValue judge(std::size_t index, const ControlRef& control, std::string_view text,
                const std::optional<std::string>& held) {
    if (!held)
        return {std::string(text)};
    if (isTimeBox(control))
        return judgeTime(text, *held);
    return judgeNumber(text, *held, index);
}

std::string withUnit(std::int64_t number, std::string_view unit) {
    std::string text = std::to_string(number);
    if (!unit.empty())
        text.append(" ").append(unit);
    return text;
}

} // namespace

bool isClockTime(int hour, int minute) {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

HeldValue heldValue(std::string_view control, std::string_view text) {
    Settings settings;
    const std::vector<ControlRef> refs = controlsOf(settings);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        if (refs[i].name != control)
            continue;
        std::string* field = textOf(refs[i]);
        if (!field)
            break;
        *field = std::string(text);
        return judge(i, refs[i], text, heldTexts(settings)[i]);
    }
    return {std::string(text)};
}

std::string reasonText(const HeldValue& value, std::string_view unit) {
    switch (value.reason) {
    case HeldReason::Fits:
        return {};
    case HeldReason::NotANumber:
        return words::kNotAWholeNumber;
    case HeldReason::BelowZero:
        return words::kBelowZero;
    case HeldReason::NotAStep:
        return words::fillIn(words::kNotAStep, {withUnit(value.step, unit)});
    case HeldReason::AboveRange:
        return words::fillIn(words::kAboveRange, {withUnit(value.largest, unit)});
    case HeldReason::IncompleteTime:
        return words::kTimeIncomplete;
    case HeldReason::ImpossibleTime:
        return words::kTimeImpossible;
    }
    return {};
}

std::string heldSentence(const HeldValue& value, std::string_view unit) {
    if (value.fits())
        return {};
    if (value.reason == HeldReason::ImpossibleTime)
        return words::fillIn(words::kAlarmWillNotFire, {value.held, reasonText(value, unit)});
    return words::fillIn(words::kDeviceWillHold, {value.held, reasonText(value, unit)});
}

std::vector<UnheldValue> unheldValues(const Settings& settings) {
    Settings copy = settings;
    const std::vector<ControlRef> refs = controlsOf(copy);
    const HeldTexts held = heldTexts(copy);
    std::vector<UnheldValue> found;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const std::string* text = textOf(refs[i]);
        if (!text)
            continue;
        if (isTimeBox(refs[i])) {
            bool enabled = false;
            for (const Alarm& alarm : copy.alarms)
                enabled = enabled || (&alarm.time == text && alarm.enabled);
            if (!enabled)
                continue;
        }
        HeldValue value = judge(i, refs[i], *text, held[i]);
        if (!value.fits())
            found.push_back({i, refs[i].name, refs[i].captions, *text, std::move(value)});
    }
    return found;
}

std::vector<ImpossibleAlarmTime> impossibleAlarmTimes(const Image& image) {
    Settings decoded;
    decode(image, decoded);
    const std::vector<ControlRef> refs = controlsOf(decoded);
    const std::vector<std::vector<std::size_t>>& positions = positionsOfControls();
    std::vector<ImpossibleAlarmTime> found;
    for (std::size_t k = 0; k < decoded.alarms.size(); ++k) {
        if (!decoded.alarms[k].enabled)
            continue;
        for (std::size_t i = 0; i < refs.size(); ++i) {
            // The time box stores the hour in its first byte and the minute in its second.
            if (textOf(refs[i]) != &decoded.alarms[k].time || positions[i].size() != 2)
                continue;
            const int hour = image[positions[i][0]];
            const int minute = image[positions[i][1]];
            if (!isClockTime(hour, minute))
                found.push_back({i, int(k) + 1, hour, minute});
        }
    }
    return found;
}

} // namespace programmer::image
