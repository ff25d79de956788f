/*
 * Reads and writes a terminal through a non-blocking descriptor. Both loops transfer what they
 * can, then sleep in poll() until the line is ready or the deadline passes, so a silent peer
 * cannot hang a test.
 */
#include "pty_client.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

PtyClient::PtyClient(const QString& path) {
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios raw{};
    if (m_fd >= 0 && tcgetattr(m_fd, &raw) == 0) {
        // Raw mode turns off echo, line buffering and character translation, so bytes pass
        // unchanged.
        cfmakeraw(&raw);
        tcsetattr(m_fd, TCSANOW, &raw);
    }
}

PtyClient::~PtyClient() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool PtyClient::write(const QByteArray& bytes) {
    const QDeadlineTimer deadline(5000);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written > 0) {
            done += written;
            continue;
        }
        // EAGAIN means the buffer is full and EINTR that a signal came; both are retried.
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd fd{m_fd, POLLOUT, 0};
        if (deadline.hasExpired() || poll(&fd, 1, int(deadline.remainingTime())) < 0)
            return false;
    }
    return true;
}

QByteArray PtyClient::read(qsizetype count, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray bytes;
    while (bytes.size() < count) {
        char chunk[4096];
        // Never asks for more than is still missing, so later bytes stay in the line for the next
        // call.
        const ssize_t got = ::read(
            m_fd, chunk, size_t(qMin<qsizetype>(count - bytes.size(), qsizetype(sizeof chunk))));
        if (got > 0) {
            bytes.append(chunk, got);
            continue;
        }
        if (got < 0 && errno != EAGAIN && errno != EINTR)
            break;
        pollfd fd{m_fd, POLLIN, 0};
        if (deadline.hasExpired() || poll(&fd, 1, int(deadline.remainingTime())) < 0)
            break;
    }
    return bytes;
}
