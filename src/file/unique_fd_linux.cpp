/*
 * Implements UniqueFd over POSIX descriptors: assignment and destruction close through reset(),
 * while close() reports the result.
 */
#include "file/unique_fd.h"

#include <unistd.h>

namespace programmer::file {

UniqueFd::UniqueFd(int fd) : m_fd(fd) {}

UniqueFd::~UniqueFd() {
    reset();
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other)
        reset(other.release());
    return *this;
}

int UniqueFd::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void UniqueFd::reset(int fd) {
    if (m_fd >= 0 && m_fd != fd)
        ::close(m_fd);
    m_fd = fd;
}

bool UniqueFd::close() {
    if (m_fd < 0)
        return true;
    // release() empties the object first, so a failed close is not repeated by the destructor.
    return ::close(release()) == 0;
}

} // namespace programmer::file
