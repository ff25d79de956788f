/*
 * Moves images and other bytes between memory and disk through saveFile() and loadFile(), turning
 * their plain reasons into messages that name the path. An image is saved by way of saveBytes(),
 * but loaded by a path of its own, since it needs only the start of the file.
 */
#include "config_file.h"

#include "file/file_access.h"
#include "file/file_messages.h"
#include "file/native_path.h"

namespace programmer::file {

namespace {

Failure<QString> saveError(const QString& path, const std::string& reason) {
    return failure(QString::fromStdString(saveFailedMessage(path.toStdString(), reason)));
}

Failure<QString> loadError(const QString& path, const std::string& reason) {
    return failure(QString::fromStdString(loadFailedMessage(path.toStdString(), reason)));
}

} // namespace

FileResult<void> saveBytes(const QString& path, const QByteArray& bytes) {
    const Result<void> saved =
        saveFile(nativePath(path), std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!saved)
        return saveError(path, saved.error());
    return {};
}

// `limit` must not be negative: the cast to std::size_t would make -1 the largest size there is.
FileResult<QByteArray> loadBytes(const QString& path, qsizetype limit) {
    const Result<std::string> loaded =
        loadFile(nativePath(path), std::size_t(limit), SizeLimit::Whole);
    if (!loaded)
        return loadError(path, loaded.error());
    return QByteArray::fromStdString(*loaded);
}

// Progress runs while the bytes are gathered in memory, so its last call comes before the file is
// touched.
FileResult<void> saveConfigFile(const QString& path, const image::Image& image,
                                const Progress& progress) {
    QByteArray bytes;
    bytes.reserve(qsizetype(image.size()));
    for (const std::uint8_t byte : image) {
        bytes.append(char(byte));
        if (progress)
            progress();
    }
    return saveBytes(path, bytes);
}

FileResult<image::Image> loadConfigFile(const QString& path, const Progress& progress) {
    const Result<std::string> loaded =
        loadFile(nativePath(path), image::kImageSize, SizeLimit::Prefix);
    if (!loaded)
        return loadError(path, loaded.error());
    const std::string& bytes = *loaded;
    // A prefix read of a short file succeeds with fewer bytes, so the length is checked here: 255
    // bytes are refused, 300 give the first 256.
    if (bytes.size() < image::kImageSize)
        return loadError(path, shortConfigFileReason(bytes.size()));
    image::Image image{};
    for (std::size_t k = 0; k < image::kImageSize; ++k) {
        image[k] = static_cast<std::uint8_t>(bytes[k]);
        if (progress)
            progress();
    }
    return image;
}

} // namespace programmer::file
