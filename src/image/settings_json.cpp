/*
 * Converts between a settings object and one flat JSON object, both directions going through the
 * table that controlsOf builds, so writer and reader share the same control names. Reading runs in
 * stages: parse, refuse repeated names, sort, then apply each member to a working copy. The
 * caller's settings are assigned only after the last member has been accepted, which is what keeps
 * them untouched on an error.
 */
#include "image/settings_json.h"

#include "image/controls.h"
#include "image/json_reader.h"
#include "image/json_text.h"

#include <algorithm>
#include <set>

namespace programmer::image {

std::string settingsJson(const Settings& settings, bool compact) {
    Settings copy = settings; // the control table binds to a mutable value
    std::string out = "{";
    bool first = true;
    for (const ControlRef& control : controlsOf(copy)) {
        if (!first)
            out += ',';
        first = false;
        if (!compact)
            out += "\n    ";
        appendJsonString(out, control.name);
        out += compact ? ":" : ": ";
        appendJsonValue(out, control);
    }
    out += compact ? "}\n" : "\n}\n";
    return out;
}

std::string readSettingsJson(std::string_view text, Settings& settings) {
    JsonObjectRead read = readJsonObject(text);
    if (read.fault)
        return invalidJsonMessage(read.fault->line, read.fault->column, read.fault->reason);
    if (!read.isObject)
        return notAnObjectMessage();
    // A file that sets a control twice meant one of its values: neither is taken.
    std::set<std::string_view> seen;
    for (const JsonMember& member : read.members)
        if (!seen.insert(member.name).second)
            return duplicateControlMessage(member.name);

    // Sorting makes the first reported error independent of the order in the text: with a bad
    // value for "A" and an unknown name "B", the message concerns "A" wherever the two stand.
    std::stable_sort(read.members.begin(), read.members.end(),
                     [](const JsonMember& a, const JsonMember& b) { return a.name < b.name; });
    // The controls refer to fields of `result`, so each applied entry lands in the copy and an
    // early return simply drops it.
    Settings result = settings;
    const std::vector<ControlRef> controls = controlsOf(result);
    for (const JsonMember& member : read.members) {
        const auto control =
            std::find_if(controls.begin(), controls.end(),
                         [&](const ControlRef& c) { return c.name == member.name; });
        if (control == controls.end())
            return unknownControlMessage(member.name);
        const std::string error =
            applyJsonEntry(*control, {member.kind, member.number, member.text, member.written});
        if (!error.empty())
            return error;
    }
    settings = result;
    return {};
}

std::string readSettingsFile(std::string_view text, Settings& settings) {
    // Starting from default values means that the text {} gives the form's initial state and not
    // the caller's present one.
    Settings whole;
    std::string error = readSettingsJson(text, whole);
    if (error.empty())
        settings = std::move(whole);
    return error;
}

} // namespace programmer::image
