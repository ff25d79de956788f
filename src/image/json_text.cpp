/*
 * Writes control values as JSON text, applies parsed JSON entries back to controls and builds the
 * messages that refuse a settings file. Both directions branch on the pointer type a ControlRef
 * holds: int for a list index, bool for a check box, string for an edit box. Names and values
 * quoted from the file pass through clipped(), which bounds their length before escaping control
 * characters. Nothing is kept between calls.
 */
#include "image/json_text.h"

#include "words/system_errors.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>

namespace programmer::image {

void appendJsonString(std::string& out, std::string_view text) {
    // Bytes that are not UTF-8 (an image decoded from a device) are replaced, not refused.
    out += nlohmann::json(std::string(text))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void appendJsonValue(std::string& out, const ControlRef& control) {
    std::visit(
        [&out](auto* field) {
            using T = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<T, int>)
                out += std::to_string(*field);
            else if constexpr (std::is_same_v<T, bool>)
                out += *field ? "true" : "false";
            else
                appendJsonString(out, *field);
        },
        control.value);
}

std::string escapedControls(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0u;
        // 0x100 is above any byte value, so it marks a byte that needs no escape.
        unsigned code = 0x100;
        if (byte < 0x20 || byte == 0x7F)
            code = byte;
        else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F)
            code = next, ++at;
        if (code == 0x100) {
            out += char(byte);
            continue;
        }
        // Six characters and the terminating null fit, as code is at most 0x9F here.
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
        out += escaped;
    }
    return out;
}

namespace {

// A quoted key or value is cut to this many characters, so that a message stays readable
// whatever the file holds.
constexpr std::size_t kQuoteLimit = 60;

// Counts only bytes that start a character, so the cut falls before the 61st character and never
// splits one. Sixty characters come back without the ellipsis, and escapes can make the result
// longer than the limit.
std::string clipped(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && characters++ == kQuoteLimit)
            return escapedControls(text.substr(0, at)) + "…";
    }
    return escapedControls(text);
}

} // namespace

// Each branch checks the entry before it writes through the pointer, so a refused entry leaves the
// control as it was.
std::string applyJsonEntry(const ControlRef& control, const JsonEntry& entry) {
    const std::string quoted = clipped(entry.written);
    const auto wrongType = [&](std::string_view expected) {
        return words::fillIn(words::kControlWrongType, {control.name, expected, quoted});
    };
    if (auto* index = std::get_if<int*>(&control.value)) {
        const int count = int(control.items->size());
        // 2.0 passes as index 2, while 2.5 counts as a wrong type rather than an index outside the
        // list.
        if (entry.kind != JsonKind::Number || std::trunc(entry.number) != entry.number)
            return wrongType(words::fillIn(words::kListIndexExpected, {std::to_string(count - 1)}));
        // Compared as a double before the cast, because converting a double beyond int's range is
        // undefined. With three items, 0 to 2 pass and 3 is refused.
        if (entry.number < 0 || entry.number >= count)
            return words::fillIn(words::kListIndexOutside,
                                 {control.name, quoted, std::to_string(count - 1)});
        **index = int(entry.number);
    } else if (auto* field = std::get_if<std::string*>(&control.value)) {
        if (entry.kind != JsonKind::String)
            return wrongType(words::kFieldTextExpected);
        // A control without an accepts check takes any string.
        if (control.accepts && !control.accepts(entry.text))
            return words::fillIn(words::kTimeFieldRefuses, {control.name, quoted});
        **field = std::string(entry.text);
    } else if (auto* state = std::get_if<bool*>(&control.value)) {
        if (entry.kind != JsonKind::Bool)
            return wrongType(words::kCheckStateExpected);
        **state = entry.number != 0;
    }
    return {};
}

std::string unknownControlMessage(std::string_view name) {
    return words::fillIn(words::kUnknownControl, {clipped(name)});
}

std::string duplicateControlMessage(std::string_view name) {
    return words::fillIn(words::kControlTwice, {clipped(name)});
}

std::string invalidJsonMessage(int line, int column, std::string_view reason) {
    return words::fillIn(words::kInvalidJson,
                         {std::to_string(line), std::to_string(column), reason});
}

std::string notAnObjectMessage() {
    return words::kJsonNotAnObject;
}

} // namespace programmer::image
