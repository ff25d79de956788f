#include "config_file.h"

#include "file/file_access.h"

#include <QFile>

namespace programmer::file {

namespace {

std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString saveError(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось сохранить файл «%1»: %2").arg(path, reason);
}

QString loadError(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось загрузить файл «%1»: %2").arg(path, reason);
}

} // namespace

QString saveBytes(const QString& path, const QByteArray& bytes) {
    const std::string error =
        saveFile(nativePath(path), std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return error.empty() ? QString() : saveError(path, QString::fromStdString(error));
}

BytesResult loadBytes(const QString& path, qsizetype limit) {
    const file::LoadResult loaded =
        loadFile(nativePath(path), std::size_t(limit), SizeLimit::Whole);
    if (!loaded.bytes)
        return {std::nullopt, loadError(path, QString::fromStdString(loaded.error))};
    return {QByteArray::fromStdString(*loaded.bytes), {}};
}

QString saveConfigFile(const QString& path, const image::Image& image, const Progress& progress) {
    QByteArray bytes;
    bytes.reserve(qsizetype(image.size()));
    for (const std::uint8_t byte : image) {
        bytes.append(char(byte));
        if (progress)
            progress();
    }
    return saveBytes(path, bytes);
}

ImageLoad loadConfigFile(const QString& path, const Progress& progress) {
    const file::LoadResult loaded =
        loadFile(nativePath(path), image::kImageSize, SizeLimit::Prefix);
    if (!loaded.bytes)
        return {std::nullopt, loadError(path, QString::fromStdString(loaded.error))};
    const std::string& bytes = *loaded.bytes;
    if (bytes.size() < image::kImageSize)
        return {std::nullopt, loadError(path, QStringLiteral("в нём %1 байт, а нужно %2")
                                                  .arg(bytes.size())
                                                  .arg(image::kImageSize))};
    image::Image image{};
    for (std::size_t k = 0; k < image::kImageSize; ++k) {
        image[k] = static_cast<std::uint8_t>(bytes[k]);
        if (progress)
            progress();
    }
    return {image, {}};
}

} // namespace programmer::file
