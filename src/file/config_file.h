#pragma once

#include "file/result.h"
#include "image/image.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace programmer::file {

using Progress = std::function<void()>; // called once per byte written or read

// What the Qt layer returns: the value, or a message that names the file and the reason.
template <typename T> using FileResult = Result<T, QString>;

// Writes the image as the whole file, replacing it atomically: on any failure a file that
// was there before is left exactly as it was. A target that is not a regular file is
// refused before anything is written.
FileResult<void> saveConfigFile(const QString& path, const image::Image& image,
                                const Progress& progress = {});

// Reads the file's first 256 bytes; anything but a regular file of at least 256 bytes is
// refused without blocking.
FileResult<image::Image> loadConfigFile(const QString& path, const Progress& progress = {});

// The same save and load paths for any other file, with messages that name the file.
FileResult<void> saveBytes(const QString& path, const QByteArray& bytes);
// The whole file, refused unread when it is larger than `limit` bytes.
FileResult<QByteArray> loadBytes(const QString& path, qsizetype limit);

} // namespace programmer::file
