/*
 * Questions the system about a serial port, through an open descriptor or through a path before it
 * is opened, and keeps nothing between calls. In the functions that return text, an empty string
 * means granted or no obstacle. accessProblem works by elimination, from a failed stat through the
 * group's rights to the bare mode bits, and the two group helpers choose its wording.
 */
#include "link/platform_linux.h"

#include "file/system_error.h"
#include "link/words.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace programmer::link::platform {

QString requestLowLatency(int fd) {
#if defined(__linux__) && defined(ASYNC_LOW_LATENCY)
    serial_struct settings{};
    if (::ioctl(fd, TIOCGSERIAL, &settings) != 0)
        return QString::fromStdString(file::systemErrorText(errno));
    if (settings.flags & ASYNC_LOW_LATENCY)
        return {};
    // TIOCSSERIAL takes the whole structure, so the flag is added to the settings just read; a
    // fresh structure would hand the driver zeros for the rest.
    settings.flags |= ASYNC_LOW_LATENCY;
    if (::ioctl(fd, TIOCSSERIAL, &settings) != 0)
        return QString::fromStdString(file::systemErrorText(errno));
    // Some drivers accept the call and ignore the flag: read it back.
    if (::ioctl(fd, TIOCGSERIAL, &settings) != 0 || !(settings.flags & ASYNC_LOW_LATENCY))
        return QString::fromUtf8(words::kLowLatencyUnsupported);
    return {};
#else
    (void)fd;
    return QString::fromUtf8(words::kUnavailableHere);
#endif
}

bool lineGone(int fd, const QString& path) {
    // An unplugged USB adapter takes its device node with it; a hung-up line (the other end
    // of a pseudo-terminal closed) reports POLLHUP.
    if (!path.isEmpty() && !QFile::exists(path))
        return true;
    if (fd < 0)
        return false;
    // The timeout of 0 makes this a look without waiting. poll reports the three error conditions
    // unasked, and waiting data (POLLIN) alone does not count as gone.
    pollfd line{fd, POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool lockExclusive(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        return errno != EWOULDBLOCK;
    }
    return true;
}

namespace {

bool inGroup(gid_t group) {
    if (::getegid() == group)
        return true;
    // A size of 0 asks for the count alone. The effective group is tested first because POSIX lets
    // getgroups leave it out.
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::size_t(count > 0 ? count : 0));
    if (count > 0 && ::getgroups(count, groups.data()) == count)
        for (const gid_t g : groups)
            if (g == group)
                return true;
    return false;
}

// Whether the user's account is in the group, though this session was started without it
// (the membership is read at log-in).
bool accountInGroup(const group& entry) {
    const char* user = ::getlogin();
    // getlogin can give null, for instance without a controlling terminal; USER then stands in.
    QByteArray name = user ? QByteArray(user) : qgetenv("USER");
    for (char** member = entry.gr_mem; member && *member; ++member)
        if (name == *member)
            return true;
    return false;
}

} // namespace

QString accessProblem(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return QString::fromStdString(errno == ENOENT ? words::noSuchPort(path.toStdString())
                                                      : file::systemErrorText(errno));
    if (::access(native.constData(), R_OK | W_OK) == 0)
        return {};
    const group* owner = ::getgrgid(st.st_gid);
    const bool groupMayUse = (st.st_mode & S_IRGRP) && (st.st_mode & S_IWGRP);
    // Joining the group is advised only if it may both read and write, is not gid 0 and is not
    // held by this process. Mode 0660 can lead here, 0640 goes on to the rights message.
    if (owner && groupMayUse && owner->gr_gid != 0 && !inGroup(owner->gr_gid)) {
        const std::string groupName = QString::fromLocal8Bit(owner->gr_name).toStdString();
        return QString::fromStdString(
            accountInGroup(*owner) ? words::noAccessUntilRelogin(path.toStdString(), groupName)
                                   : words::noAccessOutsideGroup(path.toStdString(), groupName));
    }
    // Only the permission bits are shown, in octal: mode 020600 gives "600".
    return QString::fromStdString(words::noAccessByRights(
        path.toStdString(), QString::number(st.st_mode & 0777, 8).toStdString()));
}

} // namespace programmer::link::platform
