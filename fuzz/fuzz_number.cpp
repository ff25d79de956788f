// Number conversion on arbitrary text: never crashes, and agrees with a plain reference
// reading built on the standard library.

#include "image/number.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

using namespace programmer;

namespace {

std::int32_t referenceHex(std::string_view digits) {
    // Eight hex digits fill 32 bits exactly, so after this check the conversion cannot overflow.
    if (digits.empty() || digits.size() > 8)
        return 0;
    std::uint32_t value = 0;
    // For an unsigned value from_chars accepts neither a sign nor a prefix, so "$-1" reads as 0.
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value, 16);
    if (error != std::errc() || end != digits.end())
        return 0;
    // The upper half of the range turns negative: "FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(value);
}

std::int32_t referenceDecimal(std::string_view text) {
    // from_chars takes a minus but no plus; a plus must be followed by a digit.
    if (text.starts_with('+')) {
        // Once the plus is gone, from_chars would accept a minus, and "+-5" would read as -5; the
        // digit check below makes it 0.
        text.remove_prefix(1);
        if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())))
            return 0;
    }
    // 64 bits wide, so that a number just outside 32 bits is still read and then turned down by
    // range: "2147483648" gives 0, "-2147483648" is kept. Longer numbers fail in from_chars
    // itself.
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value, 10);
    // The whole text must be used up: "12 " and "1a" give 0, not their leading digits.
    if (error != std::errc() || end != text.end() || text.empty())
        return 0;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(value);
}

std::int32_t reference(std::string_view text) {
    while (text.starts_with(' '))
        text.remove_prefix(1);
    // Tested before the decimal reading, which would stop at the x and give 0. "0x1F" gives 31,
    // and "0x" alone leaves no digits and gives 0.
    if (text.starts_with("0x") || text.starts_with("0X"))
        return referenceHex(text.substr(2));
    // A sign before a prefix matches neither test, so "-$5" goes to the decimal reading and gives
    // 0.
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return referenceHex(text.substr(1));
    return referenceDecimal(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int32_t value = image::parseNumber(text);
    const std::int32_t expected = reference(text);
    if (value != expected) {
        std::fprintf(stderr, "parseNumber(\"%.*s\") = %d, expected %d\n", static_cast<int>(size),
                     text.data(), value, expected);
        std::abort();
    }
    // Every stored byte is the low 8 bits of the truncated quotient.
    for (const int divisor : {1, 4, 5, 100}) {
        // Division truncates towards zero: "-7" by 4 is -1, stored as FF; "300" by 1 is stored as
        // 2C.
        const auto expectedByte =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(expected / divisor) & 0xFF);
        if (image::toByte(text, divisor) != expectedByte) {
            std::fprintf(stderr, "toByte(\"%.*s\", %d) differs\n", static_cast<int>(size),
                         text.data(), divisor);
            std::abort();
        }
    }
    return 0;
}
