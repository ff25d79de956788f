#include "commands.h"

#include "file/config_file.h"
#include "image/codec.h"
#include "settings_json.h"

namespace cli {

namespace {

// A settings file names each of a few hundred controls once: a megabyte is far beyond any
// real one, and a larger file is refused before it is read.
constexpr qsizetype kMaxSettingsBytes = 1024 * 1024;

// The initial settings with the controls that the JSON file names set from it.
QString readSettings(const QString& path, cfg::Settings& settings) {
    const file::BytesResult json = file::loadBytes(path, kMaxSettingsBytes);
    if (!json.bytes)
        return json.error;
    if (const QString error = applySettingsJson(*json.bytes, settings); !error.isEmpty())
        return QStringLiteral("файл настроек «%1»: %2").arg(path, error);
    return {};
}

} // namespace

QString encodeCommand(const QString& settingsPath, const QString& outputPath) {
    cfg::Settings settings;
    if (const QString error = readSettings(settingsPath, settings); !error.isEmpty())
        return error;
    return file::saveConfigFile(outputPath, cfg::encode(settings));
}

QString decodeCommand(const QString& imagePath, const QString& ontoPath, bool compact,
                      QByteArray& json) {
    cfg::Settings settings;
    if (!ontoPath.isEmpty()) {
        if (const QString error = readSettings(ontoPath, settings); !error.isEmpty())
            return error;
    }
    const file::ImageLoad loaded = file::loadConfigFile(imagePath);
    if (!loaded.image)
        return loaded.error;
    cfg::decode(*loaded.image, settings);
    json = settingsToJson(settings, compact);
    return {};
}

} // namespace cli
