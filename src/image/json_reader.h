#pragma once

#include "image/json_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A strict reader of one JSON object, as settings files hold it: standard C++ only, so that
// every program (the tool, the window, the page's core) reads a file the same way and names a
// fault by the same line and column.
namespace programmer::image {

struct JsonMember {
    std::string name; // UTF-8
    JsonKind kind = JsonKind::Other;
    double number = 0;   // a number's value; true/false as 1 or 0
    std::string text;    // a string's text (UTF-8)
    std::string written; // the value as the file writes it, white space outside strings left out
};

struct JsonFault {
    int line = 0;   // from 1
    int column = 0; // from 1, in characters
    std::string reason;
};

struct JsonObjectRead {
    bool isObject = false;           // valid JSON, but no object at the top: false with no fault
    std::vector<JsonMember> members; // in the file's order, a name given twice kept twice
    std::optional<JsonFault> fault;  // the first fault of text that is not JSON
};

// Reads UTF-8 text (a leading byte-order mark allowed) that should be one JSON value.
JsonObjectRead readJsonObject(std::string_view text);

} // namespace programmer::image
