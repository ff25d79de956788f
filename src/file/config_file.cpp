#include "config_file.h"

#include <QFile>
#include <QSaveFile>

namespace file {

namespace {

QString saveError(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось сохранить файл «%1»: %2").arg(path, reason);
}

QString loadError(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось загрузить файл «%1»: %2").arg(path, reason);
}

} // namespace

QString saveConfigFile(const QString& path, const cfg::Image& image, const Progress& progress) {
    // QSaveFile writes a temporary file next to the target and renames it over the target
    // only on commit, so a failure at any step leaves an existing file untouched.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return saveError(path, out.errorString());
    for (const std::uint8_t byte : image) {
        const char c = static_cast<char>(byte);
        if (out.write(&c, 1) != 1) {
            const QString reason = out.errorString();
            out.cancelWriting();
            return saveError(path, reason);
        }
        if (progress)
            progress();
    }
    if (!out.commit())
        return saveError(path, out.errorString());
    return {};
}

LoadResult loadConfigFile(const QString& path, const Progress& progress) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {std::nullopt, loadError(path, in.errorString())};
    const QByteArray bytes = in.read(cfg::kImageSize);
    if (bytes.size() < static_cast<qsizetype>(cfg::kImageSize)) {
        const QString reason = in.error() != QFileDevice::NoError
                                   ? in.errorString()
                                   : QStringLiteral("в нём %1 байт, а нужно %2")
                                         .arg(bytes.size())
                                         .arg(cfg::kImageSize);
        return {std::nullopt, loadError(path, reason)};
    }
    cfg::Image image{};
    for (std::size_t k = 0; k < cfg::kImageSize; ++k) {
        image[k] = static_cast<std::uint8_t>(bytes[static_cast<qsizetype>(k)]);
        if (progress)
            progress();
    }
    return {image, {}};
}

} // namespace file
