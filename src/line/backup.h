#pragma once

#include "image/image.h"

#include <QDateTime>
#include <QString>

namespace programmer::cli {

// The folder that --backup names, created when missing; an empty string or a message that
// says why it cannot take backups.
QString prepareBackupFolder(const QString& folder);

// The name of a device's backup: the local time to the millisecond, then the adapter's
// serial number, or the port's name when the system knows none:
// "20261217-055150.123_A12345.cff". Characters that do not belong in a file name become "_".
QString backupName(const QDateTime& time, const QString& serialNumber, const QString& port);

struct BackupFile {
    QString path;  // set on success
    QString error; // the reason otherwise
};
// Saves `image` as a new .cff file named `name` in `folder` through the one save path. An
// existing file is never replaced: a name already taken gets "-2", "-3", ... before ".cff".
BackupFile saveBackup(const QString& folder, const QString& name, const image::Image& image);

} // namespace programmer::cli
