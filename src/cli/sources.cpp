/*
 * Turns a source named on the command line into an image by one of three routes, tried in order: a
 * device read over its port, a settings file encoded, or an image file loaded. loadSource() picks
 * the route and reports what goes wrong on the console, while loadSettingsFile() only returns its
 * message and leaves the printing to the caller. The settings route starts from a fresh Settings.
 */
#include "sources.h"

#include "file_report.h"
#include "words_text.h"

#include "file/config_file.h"
#include "image/codec.h"
#include "image/settings_json.h"

namespace programmer::cli {
namespace {

const QString kPortPrefix = QStringLiteral("port:");

} // namespace

QString loadSettingsFile(const QString& path, image::Settings& settings) {
    const file::FileResult<QByteArray> json =
        file::loadBytes(path, qsizetype(image::kSettingsJsonLimit));
    if (!json)
        return json.error();
    // loadBytes() already names the file in its message, but this reason needs the path put around
    // it. Both go into one arg() call: chained calls would fill a "%2" inside the path itself.
    if (const std::string error =
            image::readSettingsFile(std::string_view(json->constData(), json->size()), settings);
        !error.empty())
        return words::text(words::kSettingsFileError).arg(path, QString::fromStdString(error));
    return {};
}

image::Settings decodedOnInitial(const image::Image& image) {
    image::Settings settings;
    image::decode(image, settings);
    return settings;
}

// The prefix wins over the ending: "port:a.json" is a port, while "Setup.JSON" is a settings file.
bool isSettingsFile(const QString& source) {
    return !source.startsWith(kPortPrefix) &&
           source.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
}

Source loadSource(Console& console, const QString& source, const SessionOptions& options,
                  Unheld unheld) {
    if (source.startsWith(kPortPrefix)) {
        const QString port = source.mid(kPortPrefix.size());
        if (port.isEmpty()) {
            console.error(words::text(words::kPortPrefixWithoutName));
            return {std::nullopt, kBadInput};
        }
        Source result;
        // The image leaves the session through the captured `result`, and only when endedBy() lets
        // the read pass; the code comes from runOnPorts().
        result.code = runOnPorts(console, {port}, options,
                                 [&](link::SerialLink& link, int, PortOutcome& outcome) -> int {
                                     const panel::device::Result read = panel::device::read(link);
                                     int code = kSuccess;
                                     if (endedBy(console, link, read, outcome, code))
                                         return code;
                                     result.image = read.image;
                                     return kSuccess;
                                 });
        return result;
    }
    if (isSettingsFile(source)) {
        image::Settings settings;
        if (const QString error = loadSettingsFile(source, settings); !error.isEmpty()) {
            console.error(error);
            return {std::nullopt, kBadInput};
        }
        // Asked before encoding, so a refused file yields no image.
        if (!acceptHeldValues(console, source, settings, unheld))
            return {std::nullopt, kBadInput};
        return {image::encode(settings), kSuccess};
    }
    const file::FileResult<image::Image> loaded = file::loadConfigFile(source);
    if (!fileOk(console, loaded))
        return {std::nullopt, kBadInput};
    return {*loaded, kSuccess};
}

} // namespace programmer::cli
