/*
 * Converts between edit box text and the numbers and bytes of the image. readNumber picks hex or
 * decimal by the prefix and tells why a text fails; parseNumber turns either failure into 0, and
 * toByte builds on that. fromByte goes back, but a wrapped value returns changed: "25700" with
 * divisor 100 gives 257, is stored as 1 and shows as "100".
 */
#include "number.h"

#include <limits>

namespace programmer::image {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One to eight hex digits and nothing after them, read as a 32-bit pattern.
NumberReading readHex(std::string_view digits) {
    // Eight digits fill 32 bits, so the shifts below lose nothing.
    if (digits.empty() || digits.size() > 8)
        return {};
    std::uint32_t value = 0;
    for (char c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return {};
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    // The pattern is taken as signed: FFFFFFFF reads as -1.
    return {NumberReading::Number, static_cast<std::int32_t>(value)};
}

// An optional sign and decimal digits, nothing after them, within the 32-bit signed range.
NumberReading readDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return {};
    // Widened before negating, since 2147483648 does not fit in 32 signed bits.
    const std::int64_t limit =
        negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                 : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    bool outOfRange = false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return {};
        // Adding stops once the limit is passed, so the 64-bit value cannot overflow, but the scan
        // goes on: a later letter still makes the text NotANumber.
        if (!outOfRange)
            value = value * 10 + (c - '0');
        outOfRange = outOfRange || value > limit;
    }
    if (outOfRange)
        return {NumberReading::OutOfRange, 0, negative};
    return {NumberReading::Number, static_cast<std::int32_t>(negative ? -value : value), negative};
}

} // namespace

NumberReading readNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    // Tested before decimal, which would stop at the "x". A sign before a hex prefix goes to
    // readDecimal and is NotANumber.
    if (text.starts_with("0x") || text.starts_with("0X"))
        return readHex(text.substr(2));
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return readHex(text.substr(1));
    return readDecimal(text);
}

std::int32_t parseNumber(std::string_view text) {
    const NumberReading reading = readNumber(text);
    return reading.kind == NumberReading::Number ? reading.value : 0;
}

// The divisor must not be 0. With 100, "-50" gives 0 and "-100" gives -1, stored as 255.
std::uint8_t toByte(std::string_view text, int divisor) {
    // Integer division truncates toward zero; the byte is the low 8 bits of the quotient.
    const std::int32_t quotient = parseNumber(text) / divisor;
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(quotient) & 0xFFu);
}

// The product is computed as int, so 255 with factor 100 gives "25500".
std::string fromByte(std::uint8_t byte, int factor) {
    return std::to_string(byte * factor);
}

} // namespace programmer::image
