/*
 * Stands as a proxy over a file system model and replaces the display text of the size, type and
 * date columns with Russian text. data() finds the file behind an index and formats it by column;
 * names, other roles and other kinds of source model go through to the base class.
 */
#include "russian_file_model.h"

#include "panel_text.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>

namespace programmer::app {

namespace {

namespace file_list = words::file_list;

// The columns of Qt's file system model.
enum Column { kName, kSize, kType, kModified };

// "байт" after a count, by the Russian rule: 1 байт, 2 байта, 5 байт, 21 байт, 22 байта.
QString bytesWord(qint64 n) {
    // 102 ends in 2 and takes the "few" word; 112 also ends in 2, but its last two digits are 12,
    // so it takes the other one. Counts ending in 1 share that other word.
    const qint64 last = n % 10, lastTwo = n % 100;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return text(file_list::kBytesFew);
    return text(file_list::kBytes);
}

// The folder test comes first, so a folder named like a configuration file still reads as a
// folder.
QString typeText(const QFileInfo& info) {
    if (info.isDir())
        return text(file_list::kFolder);
    if (info.suffix().compare(QStringLiteral("cff"), Qt::CaseInsensitive) == 0)
        return text(file_list::kConfigFile);
    if (info.suffix().isEmpty())
        return text(file_list::kFile);
    return text(file_list::kFileOfType).arg(info.suffix().toUpper());
}

} // namespace

QLocale russianLocale() {
    return QLocale(QLocale::Russian, QLocale::Russia);
}

QString russianSize(qint64 bytes) {
    if (bytes < 1024)
        return QStringLiteral("%1 %2").arg(bytes).arg(bytesWord(bytes));
    static const char* const kUnits[] = {file_list::kKilobytes, file_list::kMegabytes,
                                         file_list::kGigabytes, file_list::kTerabytes};
    double value = double(bytes) / 1024;
    int unit = 0;
    // Stops at index 3, the last unit, so a huge size stays in terabytes instead of running past
    // the table. 1536 bytes never enter the loop: 1536 / 1024 = 1.5 in the first unit.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(russianLocale().toString(value, 'f', 1), text(kUnits[unit]));
}

QVariant RussianFileModel::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid() || index.column() == kName)
        return QIdentityProxyModel::data(index, role);
    // The index belongs to this proxy, and the file model understands its own indexes only.
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
    case kSize:
        return info.isDir() ? QString() : russianSize(info.size());
    case kType:
        return typeText(info);
    case kModified:
        return russianLocale().toString(info.lastModified(), QStringLiteral("dd.MM.yyyy HH:mm"));
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

} // namespace programmer::app
