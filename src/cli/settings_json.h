#pragma once

#include "image/controls.h"
#include "image/settings.h"

#include <QByteArray>
#include <QString>

namespace programmer::cli {

// The settings as the command-line tool shows and reads them: one flat JSON object keyed by
// control name. A list is its item index, an edit box its text, a check box true or false.

// Every control, in the order of the control table, as UTF-8 JSON text.
QByteArray settingsToJson(const image::Settings& settings, bool compact = false);

// Sets the controls that `json` names and leaves the others alone. On an error (text that is
// not a JSON object, an unknown name, a value of the wrong type, a list index outside its
// items) the settings stay untouched and the message says what is wrong.
QString applySettingsJson(const QByteArray& json, image::Settings& settings);

// One control's value as settingsToJson writes it: 3, "120", true.
QByteArray jsonValue(const image::ControlRef& control);

} // namespace programmer::cli
