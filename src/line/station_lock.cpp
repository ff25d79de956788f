#include "station_lock.h"

#include "words_text.h"

#include "file/system_error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace programmer::cli {
namespace {

// Where lock files live on Debian; writable by every user, emptied at boot.
const QString kLockFolder = QStringLiteral("/run/lock");

QString lockFileOf(const QString& identity) {
    const QString folder = QFileInfo(kLockFolder).isDir() ? kLockFolder : QDir::tempPath();
    const QByteArray key =
        QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("%1/programmer-station-%2.lock").arg(folder, QString::fromLatin1(key));
}

// The process that the lock file names, with its program's name where the system tells it.
QString holderOf(int fd) {
    char text[64] = {};
    const ssize_t count = ::pread(fd, text, sizeof text - 1, 0);
    const qint64 pid =
        count > 0 ? QByteArray(text, int(count)).split('\n').value(0).toLongLong() : 0;
    if (pid <= 0)
        return words::text(words::kUnknownProcess);
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    const QString name =
        comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : QString();
    return name.isEmpty() ? words::text(words::kProcess).arg(pid)
                          : words::text(words::kNamedProcess).arg(pid).arg(name);
}

bool sameFile(int fd, const QByteArray& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

QString StationLock::identity(const QString& folder) {
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList missing;
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath()) {
        missing.prepend(QFileInfo(existing).fileName());
        existing = QFileInfo(existing).absolutePath();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    missing.prepend(canonical.isEmpty() ? existing : canonical);
    return QDir::cleanPath(missing.join(QLatin1Char('/')));
}

StationLock::StationLock(const QString& folder) {
    m_path = lockFileOf(identity(folder));
    const QByteArray path = QFile::encodeName(m_path);
    // A station that ends removes its lock file; one that opened the file just before may
    // then hold a lock on a name that is gone, so the lock counts only when the name still
    // leads to the file locked.
    for (int attempt = 0; attempt < 10; ++attempt) {
        m_owner = true;
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (m_fd < 0 && errno == EACCES) {
            // Another user's station made it: it can still be locked, not written.
            m_owner = false;
            m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        }
        if (m_fd < 0) {
            m_problem = words::text(words::kLockFileError)
                            .arg(m_path, QString::fromStdString(file::systemErrorText(errno)));
            return;
        }
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK) {
                m_taken = true;
                m_holder = holderOf(m_fd);
            } else {
                m_problem = words::text(words::kLockFileError)
                                .arg(m_path, QString::fromStdString(file::systemErrorText(error)));
            }
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        if (sameFile(m_fd, path))
            break;
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd < 0) {
        m_problem = words::text(words::kLockFileRecreated).arg(m_path);
        return;
    }
    if (m_owner) {
        const QByteArray text =
            QByteArray::number(qint64(::getpid())) + '\n' + QFile::encodeName(folder) + '\n';
        if (::ftruncate(m_fd, 0) != 0 ||
            ::pwrite(m_fd, text.constData(), std::size_t(text.size()), 0) < 0)
            m_owner = false;
    }
}

StationLock::~StationLock() {
    if (m_fd < 0)
        return;
    // Removed while still locked: a station that opened it meanwhile sees the name gone.
    if (m_owner)
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

} // namespace programmer::cli
