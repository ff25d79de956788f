#pragma once

// The one owner of a raw file descriptor: it is closed exactly once, when its owner goes,
// and nowhere by hand. Standard C++ and POSIX only.

namespace programmer::file {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    explicit operator bool() const { return isOpen(); }

    // Hands the descriptor over without closing it.
    int release();
    // Closes the descriptor held (if any) and takes `fd` instead.
    void reset(int fd = -1);
    // Closes the descriptor now and says whether the close succeeded (errno tells why
    // not): where a close may report a lost write, as in a save, its result matters.
    // The descriptor is given up either way.
    bool close();

private:
    int m_fd = -1;
};

} // namespace programmer::file
