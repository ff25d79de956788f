#include "page_pictures.h"

#include "file/file_access.h"
#include "file/native_path.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace programmer::sheet {

namespace {

// The mark sits among the first chunks, ahead of the picture's data; this much of a file is
// read to find it.
constexpr std::size_t kMarkSearchBytes = 64 * 1024;

} // namespace

QString pagePictureName(const QString& path, int page) {
    if (page == 1)
        return path;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return QStringLiteral("%1-%2%3").arg(path.left(dot)).arg(page).arg(path.mid(dot));
}

bool isSheetPagePicture(const QByteArray& png) {
    QByteArray bytes = png;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, "png");
    return !reader.text(pageMarkKey()).isEmpty();
}

QStringList earlierPagePictures(const QString& path, int pages) {
    const QFileInfo output(path);
    const QString suffix = output.suffix();
    const QString base = output.fileName().chopped(suffix.size() + 1);
    // Pages the program numbers: from 2 up, without leading zeros; on Windows names match
    // whatever their case, as the system takes them.
#ifdef Q_OS_WIN
    constexpr auto kCase = QRegularExpression::CaseInsensitiveOption;
#else
    constexpr auto kCase = QRegularExpression::NoPatternOption;
#endif
    const QRegularExpression pageName(
        QStringLiteral("^%1-([1-9][0-9]{0,8})\\.%2$")
            .arg(QRegularExpression::escape(base), QRegularExpression::escape(suffix)),
        kCase);
    const QDir folder = output.dir();
    // The names as the caller spells the folder.
    const QString prefix = path.left(path.size() - output.fileName().size());
    QStringList found;
    for (const QString& name : folder.entryList(
             QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        const QRegularExpressionMatch match = pageName.match(name);
        if (!match.hasMatch() || match.captured(1).toInt() <= pages)
            continue;
        const QString picture = prefix + name;
        // lstat: a symbolic link is not followed, and only a regular file is read (the load
        // path refuses anything else before opening it, so nothing here can block).
        const QFileInfo info(picture);
        if (info.isSymLink() || !info.isFile())
            continue;
        const file::Result<std::string> head =
            file::loadFile(file::nativePath(picture), kMarkSearchBytes, file::SizeLimit::Prefix);
        if (head && isSheetPagePicture(QByteArray::fromStdString(*head)))
            found << picture;
    }
    return found;
}

} // namespace programmer::sheet
