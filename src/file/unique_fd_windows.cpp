/*
 * Implements UniqueFd over Windows handles. The constructor and reset() pass the handle through
 * owned(), so a null test is enough to tell whether one is held.
 */
#include "file/unique_fd.h"

#include <windows.h>

namespace programmer::file {
namespace {

// CreateFileW fails with INVALID_HANDLE_VALUE, other calls with a null handle: both are none.
NativeFile owned(NativeFile handle) {
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

} // namespace

UniqueFd::UniqueFd(NativeFile fd) : m_fd(owned(fd)) {}

UniqueFd::~UniqueFd() {
    reset();
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other)
        reset(other.release());
    return *this;
}

NativeFile UniqueFd::release() {
    const NativeFile fd = m_fd;
    m_fd = nullptr;
    return fd;
}

void UniqueFd::reset(NativeFile fd) {
    fd = owned(fd);
    if (m_fd && m_fd != fd)
        ::CloseHandle(m_fd);
    m_fd = fd;
}

bool UniqueFd::close() {
    if (!m_fd)
        return true;
    // release() runs before CloseHandle, so the destructor finds nothing to close again, even
    // after a failure.
    return ::CloseHandle(release()) != 0;
}

} // namespace programmer::file
