#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace programmer::words {

// An entry with its "%1", "%2", … replaced by the arguments, for the callers that speak
// std::string (Qt callers use QString::arg). One pass: a "%1" inside an argument stays.
inline std::string fillIn(std::string_view entry,
                          std::initializer_list<std::string_view> arguments) {
    std::string text;
    text.reserve(entry.size());
    for (std::size_t at = 0; at < entry.size(); ++at) {
        if (entry[at] == '%' && at + 1 < entry.size() && entry[at + 1] >= '1' &&
            entry[at + 1] <= '9') {
            const std::size_t index = std::size_t(entry[at + 1] - '1');
            if (index < arguments.size()) {
                text.append(arguments.begin()[index]);
                ++at;
                continue;
            }
        }
        text.push_back(entry[at]);
    }
    return text;
}

} // namespace programmer::words
