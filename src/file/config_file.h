#pragma once

#include "image/image.h"

#include <QString>

#include <functional>
#include <optional>

namespace file {

using Progress = std::function<void()>;  // called once per byte written or read

// Writes the image as the whole file, replacing it atomically: on any failure a file that
// was there before is left exactly as it was. Returns an empty string on success, otherwise
// a message that names the file and the reason.
QString saveConfigFile(const QString& path, const cfg::Image& image,
                       const Progress& progress = {});

struct LoadResult {
    std::optional<cfg::Image> image;  // set on success
    QString error;                    // names the file and the reason otherwise
};
// Reads the file's first 256 bytes; a file that cannot be opened or is shorter is refused.
LoadResult loadConfigFile(const QString& path, const Progress& progress = {});

} // namespace file
