/*
 * Gives the emulator a pseudo-terminal to speak on as a serial device. open() has to succeed
 * before bytes can move; it leaves a raw slave and a non-blocking master. Output passes through
 * one queue: send() appends and flush() writes from the front, so bytes leave in order however
 * little the line takes at a time.
 */
#include "pty_line.h"

#include "link/protocol.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace programmer::emulator {

bool PtyLine::open(std::string& error) {
    m_master.reset(posix_openpt(O_RDWR | O_NOCTTY));
    const int master = m_master.get();
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) != 0) {
        error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    const char* name = ptsname(master);
    if (name == nullptr) {
        error = std::string("ptsname: ") + std::strerror(errno);
        return false;
    }
    m_slavePath = name;
    // The :: picks the system call, which the member open() would otherwise hide.
    m_slave.reset(::open(name, O_RDWR | O_NOCTTY));
    termios raw{};
    if (!m_slave || tcgetattr(m_slave.get(), &raw) != 0) {
        error = m_slavePath + ": " + std::strerror(errno);
        return false;
    }
    cfmakeraw(&raw);
    static_assert(link::protocol::kBaudRate == 9600, "B9600 below");
    cfsetspeed(&raw, B9600);
    if (tcsetattr(m_slave.get(), TCSANOW, &raw) != 0) {
        error = m_slavePath + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void PtyLine::close() {
    m_slave.reset();
    m_master.reset();
    // Without this, bytes queued for the old line would go out on the next one opened.
    m_unsent.clear();
}

bool PtyLine::receive(std::vector<std::uint8_t>& bytes) {
    bytes.resize(256);
    const ssize_t count = ::read(m_master.get(), bytes.data(), bytes.size());
    bytes.resize(count > 0 ? std::size_t(count) : 0);
    // A signal or an empty line is no failure: the caller gets true and no bytes.
    return count >= 0 || errno == EINTR || errno == EAGAIN;
}

void PtyLine::send(const std::vector<std::uint8_t>& bytes) {
    m_unsent.insert(m_unsent.end(), bytes.begin(), bytes.end());
    flush();
}

void PtyLine::flush() {
    std::array<std::uint8_t, 4096> chunk;
    while (!m_unsent.empty()) {
        // The deque is not contiguous, so write() needs a copy of its front. With 5000 bytes
        // queued the first pass offers 4096; if 1000 are taken, 4000 stay and the next pass offers
        // those.
        const std::size_t size = std::min(chunk.size(), m_unsent.size());
        std::copy_n(m_unsent.begin(), size, chunk.begin());
        const ssize_t written = ::write(m_master.get(), chunk.data(), size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                m_unsent.clear(); // the line is gone; nobody will read these
            return;
        }
        m_unsent.erase(m_unsent.begin(), m_unsent.begin() + written);
    }
}

} // namespace programmer::emulator
