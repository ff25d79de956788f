#pragma once

// The form as the page in the browser sees it: a small C interface over the image layer,
// compiled to WebAssembly for the page and natively for the checks that compare the two.
// One form lives inside the module; the page keeps its HTML controls and this form in step
// and asks it for everything that decides anything (the codec, the values the device holds,
// the visibility rules, the messages). Texts are UTF-8; returned texts stay valid until the
// next call of a function that returns text.
extern "C" {

// The controls in the window's order: name, kind ("list", "edit", "check"), items, initial
// value, captions, caption path and whether the box takes only times, as a JSON array.
const char* form_table_json();
int form_control_count();

// Back to the initial values of every control.
void form_reset();
// The current value of every control, in the table's order, as a JSON array.
const char* form_values_json();

// Set one control (its index in the table); 0 when taken, 1 when the control is not of that
// kind or refuses the value (a list index outside its items, a time box given anything but
// a time), which leaves the control as it was.
int form_set_index(int control, int index);
int form_set_text(int control, const char* text);
int form_set_checked(int control, int checked);

// The 256-byte image buffer that form_encode fills and form_decode reads.
unsigned char* form_image();
void form_encode();
// Decodes the image onto the form, keeping what the decoding rules leave alone.
void form_decode();

// The edit boxes whose text the device will not hold, as a JSON array of
// {"index", "name", "sentence", "line"}: the sentence for the box's own mark, the line for the
// question before a save.
const char* form_unheld_json();

// The visibility rules: {"outputs": [{"action", "boxes"}], "alarms": [{"enable", "time",
// "days"}]}, in the order the window runs them.
const char* form_rules_json();
// Whether an action list at `index` shows its output group boxes.
int form_boxes_shown(int index);

// The whole form as text, section by section, as the command-line tool's dump writes it.
const char* form_dump();

// A settings JSON file, applied in one piece: begin, one entry per member of the object in
// the order of their names (kind 0 number, 1 string, 2 true/false with `number` 1 or 0,
// 3 anything else; `text` is a string's text, `written` the value as compact JSON, for
// messages), then commit. The first entry that does not fit gives its
// message in form_settings_error() and the commit then leaves the form as it was.
void form_settings_begin();
void form_settings_entry(const char* name, int kind, double number, const char* text,
                         const char* written);
// A file that is not a JSON object refuses the whole file: `offset` and `detail` say where
// and why it is not JSON (offset -1: it is JSON, but not an object).
void form_settings_invalid(int offset, const char* detail);
// A name that the object gives twice.
void form_settings_duplicate(const char* name);
// 0 when applied; 1 when refused (the form unchanged).
int form_settings_commit();
const char* form_settings_error();

// The messages of the file commands: a failed load (a file shorter than an image, a settings
// file refused) and a failed save, naming the file.
const char* form_load_failed(const char* name, const char* reason);
const char* form_short_file_reason(int size);
// The largest settings file read, as programmer-cli reads them, and the reason a larger one
// is refused.
int form_settings_limit();
const char* form_too_large_reason();
const char* form_save_failed(const char* name, const char* reason);
}
