#pragma once

#include "environment.h"
#include "held_values.h"
#include "port_session.h"

#include "image/image.h"
#include "image/settings.h"

#include <optional>

namespace programmer::cli {

// A configuration named on the command line: a .cff file, a settings .json file (controls
// it does not name keep their initial values), or "port:NAME", the device on that port,
// read first. Failures are reported on the console; `code` says how the command ends. A
// settings file with values that the device will not hold as written is taken as `unheld`
// says.
struct Source {
    std::optional<image::Image> image;
    int code = kSuccess;
};
Source loadSource(Console& console, const QString& source, const SessionOptions& options,
                  Unheld unheld = Unheld::Refuse);

// Whether `source` names a settings file rather than an image.
bool isSettingsFile(const QString& source);

// The settings of a JSON file applied onto `settings`; an empty string or the message.
QString loadSettingsFile(const QString& path, image::Settings& settings);

// The settings that the form shows after decoding `image` onto its initial state.
image::Settings decodedOnInitial(const image::Image& image);

} // namespace programmer::cli
