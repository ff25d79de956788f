#pragma once

#include "image/controls.h"

#include <string>
#include <string_view>

// The JSON text of settings values, written the same by every program that writes them and
// judged the same by every program that reads them (the command-line tool's settings files,
// the page's core).
namespace programmer::image {

// UTF-8 text with each control character (C0, DEL, or C1) written as "\u001b": a name or
// text from a file or a device never drives the terminal that shows it.
std::string escapedControls(std::string_view text);

// A JSON string literal of UTF-8 text; characters beyond ASCII stay as they are.
void appendJsonString(std::string& out, std::string_view text);
// A control's value as JSON: a list's index, a check box's true or false, an edit box's text.
void appendJsonValue(std::string& out, const ControlRef& control);

// One member of a settings file, as a JSON parser gives it.
enum class JsonKind { Number, String, Bool, Other };
struct JsonEntry {
    JsonKind kind = JsonKind::Other;
    double number = 0;        // a number's value; a true/false as 1 or 0
    std::string_view text;    // a string's text (UTF-8)
    std::string_view written; // the value as written in the file (compact JSON), for messages
};

// Sets `control` from one entry of a settings file: a list from an index into its items, an
// edit box from a text it can hold, a check box from true or false. Empty when taken; else
// the message, with the value quoted as written, and the control unchanged.
std::string applyJsonEntry(const ControlRef& control, const JsonEntry& entry);

// The refusals of a whole settings file, with the names and texts quoted as written.
std::string unknownControlMessage(std::string_view name);
std::string duplicateControlMessage(std::string_view name);
// Not JSON at all: where (line and column, from 1) and why.
std::string invalidJsonMessage(int line, int column, std::string_view reason);
// JSON, but not one object.
std::string notAnObjectMessage();

} // namespace programmer::image
