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

// The words of the page that are not the form's: {"title", "ok", "done", "doneTitle",
// "connectFailed", "portUnavailable", "noSecureContext", "noWebSerial", "configFiles",
// "linkBound"}, the last the names of the buttons that work only on an open port.
const char* form_texts_json();
// The question before a write (0) or a save (1) of values the device will not hold as typed,
// as {"title", "text", "buttons", "accept"}; "null" when every value fits.
const char* form_question_json(int proceed);
// The form as it stands is what was last loaded, saved, read or written; whether it differs
// from that now (1) or not (0).
void form_mark_clean();
int form_holds_changes();

// The visibility rules: {"outputs": [{"action", "boxes"}], "alarms": [{"enable", "time",
// "days"}]}, in the order the window runs them.
const char* form_rules_json();
// Whether an action list at `index` shows its output group boxes.
int form_boxes_shown(int index);

// The whole form as text, section by section, as the command-line tool's dump writes it.
const char* form_dump();

// A settings JSON file, applied whole or not at all: its bytes are copied into
// form_settings_buffer(size), then form_load_settings(size) reads them as programmer-cli
// does (a control the file does not name takes its initial value) and returns "" when
// applied, or the reason of the refusal (too large, not JSON with its line and column, a name
// unknown or given twice, a value that does not fit) with the form unchanged.
unsigned char* form_settings_buffer(int size);
const char* form_load_settings(int size);

// The messages of the file commands: a failed load (a file shorter than an image, a settings
// file refused) and a failed save, naming the file.
const char* form_load_failed(const char* name, const char* reason);
const char* form_short_file_reason(int size);
// The largest settings file read; a larger one is refused.
int form_settings_limit();
const char* form_save_failed(const char* name, const char* reason);
}
