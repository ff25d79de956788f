/*
 * Keeps one form and lets the page fill, check, encode and describe it through C functions. The
 * settings hold the values and the control table points into them, so what a setter stores through
 * field() is what the encoder, the questions and the dump then see. Image and settings do not
 * follow each other: form_encode() and form_decode() carry the values across when called. Texts go
 * out through handBack(), which keeps one string for all of them. A settings file comes in by
 * form_settings_buffer(), then form_load_settings().
 */
#include "form_api.h"

#include "file/file_messages.h"
#include "image/codec.h"
#include "image/controls.h"
#include "image/describe.h"
#include "image/held_value.h"
#include "image/json_text.h"
#include "image/settings_json.h"
#include "image/visibility.h"
#include "panel/commands.h"
#include "panel/form_changes.h"
#include "panel/questions.h"
#include "words/operator_messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

using namespace programmer;

namespace {

// The form of the module and its control table, bound to it.
struct Form {
    // Declared before controls, whose initializer takes pointers into it; the other order would
    // bind the table to an object not yet built. A copied Form would have a table still pointing
    // into the first one, hence no copying.
    image::Settings settings;
    std::vector<image::ControlRef> controls = image::controlsOf(settings);
    image::Image image{};
    Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
};

Form& form() {
    static Form instance;
    return instance;
}

// The text handed back by the last call that returns text.
const char* handBack(std::string text) {
    // Shared by every function here that returns text, so a caller that needs two texts copies the
    // first before asking for the second.
    static std::string last;
    last = std::move(text);
    return last.c_str();
}

// A JSON array of strings.
template <typename Strings> void appendJsonList(std::string& out, const Strings& texts) {
    out += '[';
    for (std::size_t n = 0; n < texts.size(); ++n) {
        if (n)
            out += ',';
        image::appendJsonString(out, texts[n]);
    }
    out += ']';
}

// The kind follows from the type of the bound value, the same test that field() makes: "list"
// controls answer to form_set_index(), "check" to form_set_checked() and "edit" to
// form_set_text().
const char* kindOf(const image::ControlRef& control) {
    if (std::holds_alternative<int*>(control.value))
        return "list";
    if (std::holds_alternative<bool*>(control.value))
        return "check";
    return "edit";
}

// Adds one pair without a comma, as in "kind":"list"; the caller places the separators.
void appendMember(std::string& out, std::string_view key, std::string_view text) {
    image::appendJsonString(out, key);
    out += ':';
    image::appendJsonString(out, text);
}

// Finds the setting behind a control, or null when the index is outside the table or the value has
// another type; the setters turn that null into their answer 1. The sign is tested before the
// cast, since -1 as a size_t would be a huge number.
template <typename T> T* field(int control) {
    Form& f = form();
    if (control < 0 || std::size_t(control) >= f.controls.size())
        return nullptr;
    T* const* value = std::get_if<T*>(&f.controls[std::size_t(control)].value);
    return value ? *value : nullptr;
}

// The form as it was last loaded, saved, read or written.
panel::CleanForm& cleanForm() {
    static panel::CleanForm instance;
    return instance;
}

// A settings file's bytes on their way from the page.
std::vector<unsigned char>& settingsBuffer() {
    static std::vector<unsigned char> instance;
    return instance;
}

} // namespace

extern "C" {

const char* form_table_json() {
    const image::Settings initial;
    // controlsOf() binds to settings it may change, so it gets a copy. Fresh settings, not form(),
    // make the values the initial ones whatever the page has set so far.
    image::Settings copy = initial;
    const std::vector<image::ControlRef> controls = image::controlsOf(copy);
    std::string out = "[";
    for (const image::ControlRef& control : controls) {
        if (out.size() > 1)
            out += ',';
        out += '{';
        appendMember(out, "name", control.name);
        out += ',';
        appendMember(out, "kind", kindOf(control));
        out += ",\"value\":";
        image::appendJsonValue(out, control);
        if (control.items) {
            out += ",\"items\":";
            appendJsonList(out, *control.items);
        }
        // Written only for a control with a check of its own, so the page takes a missing "time"
        // as no.
        if (control.accepts)
            out += ",\"time\":true";
        out += ",\"captions\":{";
        const image::Captions& c = control.captions;
        appendMember(out, "page", c.page);
        out += ',';
        appendMember(out, "tab", c.tab);
        out += ',';
        appendMember(out, "subtab", c.subtab);
        out += ',';
        appendMember(out, "heading", c.heading);
        out += ',';
        appendMember(out, "group", c.group);
        out += ',';
        appendMember(out, "label", c.label);
        out += ',';
        appendMember(out, "unit", c.unit);
        out += "},";
        appendMember(out, "path", image::captionPath(control));
        out += '}';
    }
    out += ']';
    return handBack(std::move(out));
}

int form_control_count() {
    return int(form().controls.size());
}

void form_reset() {
    // Assigned in place, so the control table still points at the live settings. The image and the
    // clean state stay as they were until form_encode() and form_mark_clean() are called.
    form().settings = image::Settings{};
}

const char* form_values_json() {
    std::string out = "[";
    for (const image::ControlRef& control : form().controls) {
        if (out.size() > 1)
            out += ',';
        image::appendJsonValue(out, control);
    }
    out += ']';
    return handBack(std::move(out));
}

int form_set_index(int control, int index) {
    int* value = field<int>(control);
    if (!value)
        return 1;
    const image::ItemList* items = form().controls[std::size_t(control)].items;
    // With three items the indexes 0 to 2 pass; -1 and 3 are refused before anything is stored.
    if (index < 0 || std::size_t(index) >= items->size())
        return 1;
    *value = index;
    return 0;
}

int form_set_text(int control, const char* text) {
    std::string* value = field<std::string>(control);
    if (!value)
        return 1;
    // Null for a box that takes any text. The check runs before the assignment, so a refused text
    // leaves the old one in place.
    const auto accepts = form().controls[std::size_t(control)].accepts;
    if (accepts && !accepts(text))
        return 1;
    *value = text;
    return 0;
}

int form_set_checked(int control, int checked) {
    bool* value = field<bool>(control);
    if (!value)
        return 1;
    *value = checked != 0;
    return 0;
}

unsigned char* form_image() {
    return form().image.data();
}

// The setters change only the settings, so the image is out of date after them until this is
// called.
void form_encode() {
    form().image = image::encode(form().settings);
}

void form_decode() {
    image::decode(form().image, form().settings);
}

const char* form_unheld_json() {
    const Form& f = form();
    std::string out = "[";
    for (const image::UnheldValue& value : image::unheldValues(f.settings)) {
        if (out.size() > 1)
            out += ',';
        // The index is the control's place in the table, which is also how the unit for the
        // sentence is found below.
        out += "{\"index\":" + std::to_string(value.index) + ',';
        appendMember(out, "name", value.name);
        out += ',';
        appendMember(out, "sentence",
                     image::heldSentence(value.value, f.controls[value.index].captions.unit));
        out += ',';
        appendMember(out, "line", image::unheldLine(value));
        out += '}';
    }
    out += ']';
    return handBack(std::move(out));
}

const char* form_texts_json() {
    std::string out = "{";
    const std::pair<const char*, const char*> texts[] = {
        {"title", words::kTitle},
        {"ok", words::kDoneTitle},
        {"done", words::kDone},
        {"doneTitle", words::kDoneTitle},
        {"connectFailed", words::status::kConnectFailed},
        {"portUnavailable", words::status::kPortUnavailable},
        {"noSecureContext", words::kNoSecureContext},
        {"noWebSerial", words::kNoWebSerial},
        {"configFiles", words::kConfigFiles},
        {"portBusy", words::web_port::kBusy},
        {"portAlreadyOpen", words::web_port::kAlreadyOpen},
        {"portClosed", words::web_port::kClosed},
        {"portUnnamed", words::web_port::kUnnamed}};
    for (const auto& [key, text] : texts) {
        appendMember(out, key, text);
        // No test for the last pair is needed: "linkBound" always follows.
        out += ',';
    }
    out += "\"linkBound\":";
    appendJsonList(out, panel::kLinkBoundButtons);
    out += '}';
    return handBack(std::move(out));
}

const char* form_question_json(int proceed) {
    // Only 0 asks as for a write; any other number asks as for a save.
    const std::optional<panel::Question> question = panel::heldValuesQuestion(
        form().settings, proceed == 0 ? panel::Proceed::Write : panel::Proceed::Save);
    if (!question)
        return handBack("null");
    // Here the text is a JSON object; with no question it is the JSON word null, so the page can
    // parse either answer the same way.
    std::string out = "{";
    appendMember(out, "title", question->title);
    out += ',';
    appendMember(out, "text", question->text);
    out += ",\"buttons\":";
    appendJsonList(out, question->buttons);
    out += ",\"accept\":" + std::to_string(question->accept) + '}';
    return handBack(std::move(out));
}

// Loading, decoding and encoding do not call this themselves. The page calls it once the operation
// has succeeded; otherwise form_holds_changes() goes on comparing with the older state.
void form_mark_clean() {
    cleanForm().markClean(form().settings);
}

int form_holds_changes() {
    return cleanForm().holdsChanges(form().settings) ? 1 : 0;
}

const char* form_rules_json() {
    std::string out = "{\"outputs\":[";
    // A flag instead of the length test used elsewhere, because the text already holds more than
    // an opening bracket. It is set again before the second list.
    bool first = true;
    for (const image::OutputVisibilityRule& rule : image::outputVisibilityRules()) {
        out += first ? "{" : ",{";
        first = false;
        appendMember(out, "action", rule.action);
        out += ",\"boxes\":";
        appendJsonList(out, rule.boxes);
        out += '}';
    }
    out += "],\"alarms\":[";
    first = true;
    for (const image::AlarmEnableRule& rule : image::alarmEnableRules()) {
        out += first ? "{" : ",{";
        first = false;
        appendMember(out, "enable", rule.enable);
        out += ',';
        appendMember(out, "time", rule.time);
        out += ",\"days\":";
        appendJsonList(out, rule.days);
        out += '}';
    }
    out += "]}";
    return handBack(std::move(out));
}

int form_boxes_shown(int index) {
    return image::outputBoxesShown(index) ? 1 : 0;
}

const char* form_dump() {
    return handBack(image::dumpText(form().settings));
}

// A negative size counts as 0. A new call may move the buffer, so the page uses the pointer from
// the latest call, and fills it before form_load_settings().
unsigned char* form_settings_buffer(int size) {
    settingsBuffer().assign(std::size_t(std::max(size, 0)), 0);
    return settingsBuffer().data();
}

const char* form_load_settings(int size) {
    std::vector<unsigned char>& bytes = settingsBuffer();
    // Never reads past the buffer: with 100 bytes set aside and a size of 150, 100 are read; a
    // size of -5 gives 0.
    const std::size_t length = std::min(bytes.size(), std::size_t(std::max(size, 0)));
    std::string reason;
    if (length > image::kSettingsJsonLimit)
        reason = file::tooLargeReason(image::kSettingsJsonLimit);
    else
        reason = image::readSettingsFile(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), length), form().settings);
    // Emptied whether or not the file was applied, so each load needs a new form_settings_buffer()
    // call first.
    bytes = {};
    return handBack(std::move(reason));
}

// The reason may be the very pointer form_load_settings() returned: the message is complete before
// handBack() replaces the string behind it.
const char* form_load_failed(const char* name, const char* reason) {
    return handBack(file::loadFailedMessage(name, reason));
}

const char* form_short_file_reason(int size) {
    return handBack(file::shortConfigFileReason(std::size_t(size < 0 ? 0 : size)));
}

int form_settings_limit() {
    return int(image::kSettingsJsonLimit);
}

const char* form_save_failed(const char* name, const char* reason) {
    return handBack(file::saveFailedMessage(name, reason));
}
}
