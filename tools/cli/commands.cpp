#include "commands.h"

#include "file/config_file.h"
#include "image/codec.h"
#include "settings_json.h"

#include <QFile>

namespace cli {

namespace {

// The initial settings with the controls that the JSON file names set from it.
QString readSettings(const QString& path, cfg::Settings& settings) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("не удалось открыть файл настроек «%1»: %2")
            .arg(path, in.errorString());
    const QByteArray json = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return QStringLiteral("не удалось прочитать файл настроек «%1»: %2")
            .arg(path, in.errorString());
    if (const QString error = applySettingsJson(json, settings); !error.isEmpty())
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
    const file::LoadResult loaded = file::loadConfigFile(imagePath);
    if (!loaded.image)
        return loaded.error;
    cfg::decode(*loaded.image, settings);
    json = settingsToJson(settings, compact);
    return {};
}

} // namespace cli
