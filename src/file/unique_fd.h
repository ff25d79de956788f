#pragma once

// The one owner of an open file of the system: a descriptor on Linux, a handle on Windows.
// It is closed exactly once, when its owner goes, and nowhere by hand.

namespace programmer::file {

#ifdef _WIN32
using NativeFile = void*; // a HANDLE; none: nullptr (INVALID_HANDLE_VALUE is taken as none)
#else
using NativeFile = int; // a descriptor; none: -1
#endif

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(NativeFile fd);
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    NativeFile get() const { return m_fd; }
    bool isOpen() const { return m_fd != kNone; }
    explicit operator bool() const { return isOpen(); }

    // Hands the file over without closing it.
    NativeFile release();
    // Closes the file held (if any) and takes `fd` instead.
    void reset(NativeFile fd = kNone);
    // Closes the file now and says whether the close succeeded (errno, or GetLastError() on
    // Windows, tells why not): where a close may report a lost write, as in a save, its
    // result matters. The file is given up either way.
    bool close();

private:
#ifdef _WIN32
    static constexpr NativeFile kNone = nullptr;
#else
    static constexpr NativeFile kNone = -1;
#endif
    NativeFile m_fd = kNone;
};

} // namespace programmer::file
