#pragma once

#include <QByteArray>
#include <QString>

namespace cli {

// The commands of the command-line tool. Each returns an empty string on success and
// otherwise the message for the user; a failed command writes no file.

// Reads settings JSON (controls not named keep their initial values), encodes them and saves
// the image as a configuration file.
QString encodeCommand(const QString& settingsPath, const QString& outputPath);

// Loads a configuration file and decodes it onto the initial settings, or onto the settings
// of `ontoPath` when that is not empty; `json` receives every control as JSON.
QString decodeCommand(const QString& imagePath, const QString& ontoPath, bool compact,
                      QByteArray& json);

} // namespace cli
