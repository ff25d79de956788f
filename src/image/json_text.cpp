#include "image/json_text.h"

#include <cstdio>
#include <type_traits>
#include <variant>

namespace programmer::image {

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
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

} // namespace programmer::image
