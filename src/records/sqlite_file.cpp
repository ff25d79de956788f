/*
 * Readies the path of an SQLite database before SQLite opens it. An exclusive create either makes
 * a new empty file, whose folder is then synced, or finds the name taken, and what stands there is
 * checked by type, size and first bytes. A failed check leaves through refuse as a Refused
 * RecordsError.
 */
#include "sqlite_file.h"

#include "records_error.h"
#include "words/system_errors.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace programmer::records {
namespace {

// The first bytes of every SQLite 3 database file.
constexpr char kSqliteHeader[] = "SQLite format 3";

[[noreturn]] void refuse(const QString& path, const QString& why) {
    throw RecordsError(RecordsError::Kind::Refused, QStringLiteral("«%1»: %2").arg(path, why));
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A new file's name is stored in its folder, so the folder itself is flushed. This is best effort:
// a failed open or fsync goes unreported.
void syncFolderOf(const QByteArray& path) {
    const QByteArray folder = QFileInfo(QFile::decodeName(path)).absolutePath().toLocal8Bit();
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void prepareSqliteFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the existence test and the creation one step, so an existing file is never
    // taken for a new one.
    const int created = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (created >= 0) {
        ::close(created);
        syncFolderOf(native);
        return;
    }
    if (errno != EEXIST)
        refuse(path, QString::fromUtf8(words::kDatabaseFileNotCreated).arg(systemReason(errno)));
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        refuse(path, systemReason(errno));
    if (!S_ISREG(st.st_mode))
        refuse(path, QString::fromUtf8(words::kNotRegularFile));
    // An empty file has no header to compare and counts as a new database.
    if (st.st_size == 0)
        return;
    // Opened without blocking, so that nothing but a regular file is ever waited on.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        refuse(path, QString::fromUtf8(words::kDatabaseFileNotOpened).arg(systemReason(errno)));
    char head[sizeof kSqliteHeader] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    // The size includes the literal's closing zero, so 16 bytes must match; a shorter file fails
    // on the count.
    if (got != ssize_t(sizeof head) || std::memcmp(head, kSqliteHeader, sizeof head) != 0)
        refuse(path, QString::fromUtf8(words::kNotSqliteFile));
}

} // namespace programmer::records
