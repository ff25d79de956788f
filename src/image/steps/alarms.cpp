#include "steps.h"

#include "image/codes.h"
#include "image/items.h"
#include "image/number.h"

namespace programmer::image::steps {

namespace {
constexpr int kFirstBlock = 135, kBlockSize = 20;
constexpr int kFlags = 0, kHour = 1, kMinute = 2, kAction = 3, kRecords = 4;
constexpr std::uint8_t kEnabledBit = 0x80;
// Weekday d (0 = Monday .. 6 = Sunday) in bit 6 - d.
std::uint8_t dayBit(std::size_t day) {
    return static_cast<std::uint8_t>(0x40 >> day);
}

// The time box's five characters; a shorter text reads as if padded with blanks.
std::string_view field(const std::string& time, std::size_t at) {
    std::string_view text(time);
    return at < text.size() ? text.substr(at, 2) : std::string_view{};
}

// A number as the time box shows it: right-aligned in two positions, a blank before a single
// digit; a three-digit number keeps its last two digits.
std::string twoPositions(std::uint8_t value) {
    const std::string digits = std::to_string(value);
    return digits.size() == 1 ? " " + digits : digits.substr(digits.size() - 2);
}

void encodeAlarm(const Alarm& alarm, std::uint8_t* block) {
    if (alarm.enabled)
        block[kFlags] |= kEnabledBit;
    for (std::size_t d = 0; d < alarm.days.size(); ++d)
        if (alarm.days[d])
            block[kFlags] |= dayBit(d);
    block[kHour] = countByte(field(alarm.time, 0));
    block[kMinute] = countByte(field(alarm.time, 3));
    block[kAction] = actionCode(alarm.reaction.action, Nibble::High);
    encodeOutputRecords(alarm.reaction.outputs, Nibble::High, block + kRecords, kAlarmRecordSize);
}

void decodeAlarm(const std::uint8_t* block, Alarm& alarm) {
    alarm.enabled = block[kFlags] & kEnabledBit;
    // A disabled alarm keeps the days and the time it showed.
    if (alarm.enabled) {
        for (std::size_t d = 0; d < alarm.days.size(); ++d)
            alarm.days[d] = block[kFlags] & dayBit(d);
        alarm.time = twoPositions(block[kHour]) + ":" + twoPositions(block[kMinute]);
    }
    decodeAction(block[kAction], Nibble::High, alarm.reaction.action);
    if (alarm.reaction.action == item::kPerOutput)
        decodeOutputRecords(block + kRecords, Nibble::High, alarm.reaction.outputs,
                            kAlarmRecordSize);
}
} // namespace

void encodeAlarms(const std::array<Alarm, 5>& alarms, Image& image) {
    for (std::size_t k = 0; k < alarms.size(); ++k)
        encodeAlarm(alarms[k], &image[kFirstBlock + kBlockSize * k]);
}

void decodeAlarms(const Image& image, std::array<Alarm, 5>& alarms) {
    for (std::size_t k = 0; k < alarms.size(); ++k)
        decodeAlarm(&image[kFirstBlock + kBlockSize * k], alarms[k]);
}

} // namespace programmer::image::steps
