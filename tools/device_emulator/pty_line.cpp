#include "pty_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace emulator {
namespace {

constexpr long kByteTimeNs = 1'041'667; // 10 bits at 9600 baud
constexpr long kSpinNs = 60'000;

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

timespec plusByteTime(timespec t) {
    t.tv_nsec += kByteTimeNs;
    if (t.tv_nsec >= 1'000'000'000) {
        t.tv_nsec -= 1'000'000'000;
        ++t.tv_sec;
    }
    return t;
}

} // namespace

PtyLine::~PtyLine() {
    close();
}

bool PtyLine::open(std::string& error) {
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    const char* name = ptsname(m_master);
    if (name == nullptr) {
        error = std::string("ptsname: ") + std::strerror(errno);
        return false;
    }
    m_slavePath = name;
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    termios raw{};
    if (m_slave < 0 || tcgetattr(m_slave, &raw) != 0) {
        error = m_slavePath + ": " + std::strerror(errno);
        return false;
    }
    cfmakeraw(&raw);
    cfsetspeed(&raw, B9600);
    if (tcsetattr(m_slave, TCSANOW, &raw) != 0) {
        error = m_slavePath + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void PtyLine::close() {
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
}

std::vector<std::uint8_t> PtyLine::receive(int timeoutMs) {
    pollfd fd{m_master, POLLIN, 0};
    m_chunkArrival = timespec{};
    if (poll(&fd, 1, 0) <= 0) {
        if (poll(&fd, 1, timeoutMs) <= 0)
            return {};
        clock_gettime(CLOCK_MONOTONIC, &m_chunkArrival);
    }
    std::vector<std::uint8_t> bytes(256);
    const ssize_t count = ::read(m_master, bytes.data(), bytes.size());
    if (count <= 0) {
        // EIO: no slave side is open. Wait instead of spinning on the error.
        if (count < 0 && errno != EINTR && errno != EAGAIN)
            poll(nullptr, 0, 50);
        return {};
    }
    bytes.resize(std::size_t(count));
    return bytes;
}

void PtyLine::send(const std::vector<std::uint8_t>& bytes) {
    auto writeAll = [this](const std::uint8_t* data, std::size_t size) {
        while (size > 0) {
            const ssize_t written = ::write(m_master, data, size);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            data += written;
            size -= std::size_t(written);
        }
    };
    if (!m_paced) {
        writeAll(bytes.data(), bytes.size());
        return;
    }
    for (const std::uint8_t byte : bytes) {
        paceByte(m_sendLineFree, m_receiveLineFree);
        writeAll(&byte, 1);
    }
}

void PtyLine::paceReceivedByte() {
    paceByte(m_receiveLineFree, m_chunkArrival);
}

// Sleeps until the byte has had its time on the line: it starts when the line is free, but
// not before `notBefore`, and lasts one byte time.
void PtyLine::paceByte(timespec& lineFree, const timespec& notBefore) {
    if (!m_paced)
        return;
    lineFree = plusByteTime(before(lineFree, notBefore) ? notBefore : lineFree);
    // A sleep wakes up late by tens of microseconds on a busy machine; sleep to just short
    // of the end and spin the rest, so the byte takes its line time and no more.
    timespec wake = lineFree;
    wake.tv_nsec -= kSpinNs;
    if (wake.tv_nsec < 0) {
        wake.tv_nsec += 1'000'000'000;
        --wake.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
    timespec now{};
    do {
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while (before(now, lineFree));
}

} // namespace emulator
