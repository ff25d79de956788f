#pragma once

#include "image/settings.h"

#include <cstddef>
#include <string>
#include <string_view>

// Settings as JSON: one flat object keyed by control name, a list as its item index, an edit
// box as its text, a check box as true or false. Every program writes and reads it here.
namespace programmer::image {

// A settings file names each of a few hundred controls once: a megabyte is far beyond any
// real one, and a larger file is refused before it is read.
inline constexpr std::size_t kSettingsJsonLimit = 1024 * 1024;

// Every control, in the order of the control table, as UTF-8 JSON text.
std::string settingsJson(const Settings& settings, bool compact = false);

// Sets the controls that `text` names and leaves the others alone. On an error (text that is
// not JSON, with its line and column; not one object; a name given twice; an unknown name; a
// value of the wrong type; a list index outside its items) the settings stay untouched and
// the message says what is wrong. Members are judged in the order of their names.
std::string readSettingsJson(std::string_view text, Settings& settings);

// A settings file as every face opens it: a whole configuration, each control it names as it
// gives it and every other control at its initial value, so that one file means one image
// whatever the form held before. On an error, as readSettingsJson, `settings` stays untouched.
std::string readSettingsFile(std::string_view text, Settings& settings);

} // namespace programmer::image
