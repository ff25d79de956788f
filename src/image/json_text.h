#pragma once

#include "image/controls.h"

#include <string>
#include <string_view>

// The JSON text of settings values, written the same by every program that writes them (the
// command-line tool's settings files, the page's core).
namespace programmer::image {

// A JSON string literal of UTF-8 text; characters beyond ASCII stay as they are.
void appendJsonString(std::string& out, std::string_view text);
// A control's value as JSON: a list's index, a check box's true or false, an edit box's text.
void appendJsonValue(std::string& out, const ControlRef& control);

} // namespace programmer::image
