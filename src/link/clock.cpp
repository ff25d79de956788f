/*
 * Turns clock readings into text and compares two of them on a weekly cycle, since a reading
 * carries a weekday but no date.
 */
#include "link/clock.h"

#include "link/words.h"

namespace programmer::link {
namespace {

std::string number(int value) {
    return std::to_string(value);
}

} // namespace

std::string formatClock(const ClockReading& reading) {
    const std::string weekday = words::weekdayName(reading.weekday);
    return (weekday.empty() ? "" : weekday + ",") + number(reading.hour) + ":" +
           number(reading.minute) + ":" + number(reading.second);
}

std::string formatClockText(const ClockReading& reading) {
    const std::string weekday = words::weekdayName(reading.weekday);
    // Pads to two digits, so 5 gives "05"; a raw value of 100 or more keeps its three.
    const auto two = [](std::uint8_t n) { return (n < 10 ? "0" : "") + number(n); };
    return (weekday.empty() ? "" : weekday + " ") + two(reading.hour) + ":" + two(reading.minute) +
           ":" + two(reading.second);
}

int clockDrift(const ClockReading& device, const ClockReading& computer) {
    constexpr int kWeek = 7 * 24 * 3600;
    const auto secondsOfWeek = [](const ClockReading& r) {
        return ((r.weekday * 24 + r.hour) * 60 + r.minute) * 60 + r.second;
    };
    // The shorter way round the week wins: device Monday 00:00:05 (5) against computer Sunday
    // 23:59:58 (604798) gives -604793, then +7. Exactly half a week comes out as +302400 from
    // either side.
    int drift = (secondsOfWeek(device) - secondsOfWeek(computer)) % kWeek;
    if (drift > kWeek / 2)
        drift -= kWeek;
    else if (drift <= -kWeek / 2)
        drift += kWeek;
    return drift;
}

std::string clockDriftText(int seconds) {
    return words::clockDrift(seconds);
}

bool isClockValid(const ClockReading& r) {
    // The fields are unsigned, so upper bounds suffice.
    return r.weekday <= 6 && r.hour <= 23 && r.minute <= 59 && r.second <= 59;
}

std::string invalidClockText(const ClockReading& r) {
    return words::invalidClock(r.weekday, r.hour, r.minute, r.second);
}

} // namespace programmer::link
