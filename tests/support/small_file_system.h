#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A file system of its own, small enough to fill in a test: a tmpfs of `bytes` mounted on
// an empty folder `at`, unmounted (lazily, should a file still be open) when the object
// goes. Mounting needs root; isMounted() is false otherwise, and the test skips.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& at, qint64 bytes) : m_at(at) {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        m_mounted = QDir().mkpath(at) && ::mount("tmpfs", QFile::encodeName(at).constData(),
                                                 "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallFileSystem() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path(const QString& name) const { return m_at + QLatin1Char('/') + name; }

    // Fills what room is left with the file `name`; true when the disk is full after it.
    bool fill(const QString& name) const {
        const int fd = ::open(QFile::encodeName(path(name)).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), std::size_t(block.size())) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QString m_at;
    bool m_mounted = false;
};
