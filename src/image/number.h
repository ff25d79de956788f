#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace programmer::image {

// How a text reads as a whole number: leading blanks skipped, then an optional sign and
// decimal digits, or a "$", "x", "X", "0x" or "0X" prefix and one to eight hex digits
// (a 32-bit value).
struct NumberReading {
    enum Kind {
        Number,     // `value` holds it
        NotANumber, // anything else: an empty text, letters, a blank after the digits
        OutOfRange, // decimal digits beyond the 32-bit signed range; `negative` gives the side
    };
    Kind kind = NotANumber;
    std::int32_t value = 0;
    bool negative = false;
};
NumberReading readNumber(std::string_view text);

// The number conversion: the reading's value, 0 for a text that is not a number or is out
// of range.
std::int32_t parseNumber(std::string_view text);

// The number in `text` divided by `divisor` (truncated toward zero), low 8 bits.
std::uint8_t toByte(std::string_view text, int divisor = 1);
inline std::uint8_t durationByte(std::string_view ms) {
    return toByte(ms, 100);
}
inline std::uint8_t countByte(std::string_view text) {
    return toByte(text);
}

// A stored value shown as plain decimal text: byte × factor.
std::string fromByte(std::uint8_t byte, int factor = 1);
inline std::string durationText(std::uint8_t byte) {
    return fromByte(byte, 100);
}
inline std::string countText(std::uint8_t byte) {
    return fromByte(byte);
}

} // namespace programmer::image
