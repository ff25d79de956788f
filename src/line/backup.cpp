/*
 * Prepares a backup folder, composes a file name from time and device, and saves an image under a
 * name not yet taken. Failures come back as text, an empty string meaning success, and the folder
 * is expected to have passed prepareBackupFolder before saveBackup runs.
 */
#include "backup.h"

#include "words_text.h"

#include "file/config_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <mutex>

namespace programmer::cli {
namespace {

const QString kSuffix = QStringLiteral(".cff");

QString fileNamePart(QString text) {
    // Each character outside the set is replaced singly, so "A B/1" becomes "A_B_1".
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return text.replace(unsafe, QStringLiteral("_"));
}

// A pseudo-terminal's node is only a number ("/dev/pts/3"): its folder stays in the name.
QString portPart(const QString& port) {
    // "/dev/pts/3" gives "pts-3", while "/dev/ttyUSB0" gives "ttyUSB0".
    const QFileInfo info(port);
    const QString folder = QFileInfo(info.path()).fileName();
    return folder == QLatin1String("pts") ? folder + QLatin1Char('-') + info.fileName()
                                          : info.fileName();
}

} // namespace

QString prepareBackupFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return words::text(words::kBackupFolderNotFolder).arg(folder);
    if (!info.exists() && !QDir().mkpath(folder))
        return words::text(words::kBackupFolderNotMade).arg(folder);
    // A new QFileInfo is needed because `info` may hold cached facts from before mkpath created
    // the folder.
    if (!QFileInfo(folder).isWritable())
        return words::text(words::kBackupFolderReadOnly).arg(folder);
    return {};
}

QString backupName(const QDateTime& time, const QString& serialNumber, const QString& port) {
    // A serial number of blanks alone counts as missing and the port is used.
    const QString who = serialNumber.trimmed().isEmpty() ? portPart(port) : serialNumber.trimmed();
    return time.toString(QStringLiteral("yyyyMMdd-HHmmss.zzz")) + QLatin1Char('_') +
           fileNamePart(who) + kSuffix;
}

BackupFile saveBackup(const QString& folder, const QString& name, const image::Image& image) {
    // The threads of one station choose and take their names one at a time.
    static std::mutex mutex;
    // The lock spans both the search for a free name and the save; otherwise two threads could
    // settle on the same path.
    const std::lock_guard lock(mutex);
    const QDir dir(folder);
    // Taking the suffix off first puts the number before it: "a.cff" becomes "a-2.cff" and not
    // "a.cff-2.cff".
    const QString stem = name.endsWith(kSuffix) ? name.chopped(kSuffix.size()) : name;
    QString path = dir.filePath(stem + kSuffix);
    // exists() follows links and is false for one whose target is gone, so isSymLink() is asked
    // too and such a name counts as taken.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = dir.filePath(QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(kSuffix));
    if (const auto saved = file::saveConfigFile(path, image); !saved)
        return {{}, saved.error()};
    return {QFileInfo(path).absoluteFilePath(), {}};
}

} // namespace programmer::cli
