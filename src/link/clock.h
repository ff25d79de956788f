#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The device clock's values: the four bytes it keeps, how the faces show them and which of
// them a clock can show.
namespace programmer::link {

struct ClockReading {
    std::uint8_t weekday = 0, hour = 0, minute = 0, second = 0;
};
// The clock reading of the moment it is called: the computer's local time.
using ReadingNow = std::function<ClockReading()>;
// The clock bytes of a local time whose weekday counts from Sunday 0, as C's struct tm and
// JavaScript's Date count it; the device counts from Monday 0.
constexpr ClockReading clockReadingOf(int daysSinceSunday, int hour, int minute, int second) {
    return {std::uint8_t((daysSinceSunday + 6) % 7), std::uint8_t(hour), std::uint8_t(minute),
            std::uint8_t(second)};
}

// "Ср,14:5:9", as the status line shows it; a weekday above 6 shows the time alone.
std::string formatClock(const ClockReading& reading);
// "Ср 14:05:09", as a report prints it; a weekday above 6 shows the time alone.
std::string formatClockText(const ClockReading& reading);

// How far the device's clock is from another (the computer's), in seconds within a week:
// positive when the device is ahead, from -302399 to 302400. Both readings must be valid.
int clockDrift(const ClockReading& device, const ClockReading& computer);
// "спешат на 1 ч 2 мин 5 с", "отстают на 5 с", "идут верно": the drift in words.
std::string clockDriftText(int seconds);

// Whether a reading is one a clock shows: weekday 0..6, hour 0..23, minute and second 0..59.
bool isClockValid(const ClockReading& reading);
// For a reading that is not: "часы устройства неверны: день недели 9, час 25, минута 61,
// секунда 99", the raw values with the ones out of range marked.
std::string invalidClockText(const ClockReading& reading);

} // namespace programmer::link
