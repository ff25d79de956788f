#pragma once

#include "image/image.h"

#include <QString>

#include <functional>
#include <optional>

namespace programmer::file {

using Progress = std::function<void()>; // called once per byte written or read

// Writes the image as the whole file, replacing it atomically: on any failure a file that
// was there before is left exactly as it was. A target that is not a regular file is
// refused before anything is written. Returns an empty string on success, otherwise a
// message that names the file and the reason.
QString saveConfigFile(const QString& path, const image::Image& image,
                       const Progress& progress = {});

struct ImageLoad {
    std::optional<image::Image> image; // set on success
    QString error;                     // names the file and the reason otherwise
};
// Reads the file's first 256 bytes; anything but a regular file of at least 256 bytes is
// refused without blocking.
ImageLoad loadConfigFile(const QString& path, const Progress& progress = {});

// The same save and load paths for any other file, with messages that name the file.
QString saveBytes(const QString& path, const QByteArray& bytes);
struct BytesResult {
    std::optional<QByteArray> bytes;
    QString error;
};
// The whole file, refused unread when it is larger than `limit` bytes.
BytesResult loadBytes(const QString& path, qsizetype limit);

} // namespace programmer::file
