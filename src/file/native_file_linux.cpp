#include "file/native_file.h"
#include "file/system_error.h"
#include "words/system_errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace programmer::file::native {
namespace {

// Symbolic links followed before a chain counts as a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;

Failure<std::string> systemFailure(int error) {
    return failure(systemErrorText(error));
}

// What a path that is not a regular file is, in the words a message needs.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return words::kIsFolder;
    if (S_ISFIFO(mode))
        return words::kIsFifo;
    if (S_ISSOCK(mode))
        return words::kIsSocket;
    if (S_ISCHR(mode))
        return words::kIsCharacterDevice;
    if (S_ISBLK(mode))
        return words::kIsBlockDevice;
    return words::kNotRegularFile;
}

// The file systems the kernel makes up (its own state shown as files, where no file can be
// saved), by their magic numbers (linux/magic.h) and names.
std::string kernelFileSystemOf(const std::string& folder) {
    struct KernelFileSystem {
        unsigned long magic;
        const char* name;
    };
    static constexpr KernelFileSystem kKernel[] = {
        {0x9fa0, "proc"},          {0x62656572, "sysfs"},       {0x64626720, "debugfs"},
        {0x74726163, "tracefs"},   {0x73636673, "securityfs"},  {0x27e0eb, "cgroup"},
        {0x63677270, "cgroup2"},   {0x6165676c, "pstore"},      {0xcafe4a11, "bpf"},
        {0x62656570, "configfs"},  {0xde5e81e4, "efivarfs"},    {0x1cd1, "devpts"},
        {0xf97cff8c, "selinuxfs"}, {0x42494e4d, "binfmt_misc"}, {0x65735543, "fusectl"},
    };
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0)
        return {};
    for (const KernelFileSystem& kernel : kKernel)
        if ((unsigned long)(fs.f_type) == kernel.magic)
            return kernel.name;
    return {};
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool isSeparator(char c) {
    return c == '/';
}

Target writeTarget(const std::string& path) {
    Target target;
    target.path = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.path.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                target.problem = systemErrorText(errno);
                return target;
            }
            break; // a free name: the file will be created there
        }
        if (!S_ISLNK(st.st_mode)) {
            target.mode = st.st_mode & 07777;
            target.owner = st.st_uid;
            target.group = st.st_gid;
            if (!S_ISREG(st.st_mode)) {
                target.problem = kindOf(st.st_mode);
                return target;
            }
            break; // a file that is there: its folder must take the new one
        }
        if (hops == kMaxLinkHops) {
            target.problem = words::kSymlinkLoop;
            return target;
        }
        std::string text(std::size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(target.path.c_str(), text.data(), text.size());
        if (length < 0) {
            target.problem = systemErrorText(errno);
            return target;
        }
        text.resize(std::size_t(length));
        target.path = text.front() == '/' ? text : folderOf(target.path) + "/" + text;
    }
    struct stat folder {};
    const std::string folderPath = folderOf(target.path);
    if (::stat(folderPath.c_str(), &folder) != 0)
        target.problem = words::fillIn(words::kFolderFailed, {folderPath, systemErrorText(errno)});
    else if (!S_ISDIR(folder.st_mode))
        target.problem = words::fillIn(words::kNotAFolder, {folderPath});
    else if (const std::string kernel = kernelFileSystemOf(folderPath); !kernel.empty())
        target.problem = words::fillIn(words::kFolderInKernelFileSystem, {folderPath, kernel});
    return target;
}

// The umask applies to a new file.
Result<UniqueFd> createNew(const std::string& path, const Target& like, bool& taken) {
    UniqueFd fd{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666)};
    taken = !fd && errno == EEXIST;
    // The folder was there a moment ago: a file system that has no place for new names
    // answers so.
    if (!fd && errno == ENOENT && folderOf(path) == folderOf(like.path))
        return failure(words::fillIn(words::kFolderTakesNoFiles, {folderOf(path)}));
    if (!fd)
        return systemFailure(errno);
    if (like.mode) {
        // A replaced file keeps its permissions and, where allowed, its owner; a user who
        // is not the owner gets a file of his own, as any rewrite by him would.
        [[maybe_unused]] const int owned = ::fchown(fd.get(), like.owner, like.group);
        if (::fchmod(fd.get(), *like.mode) != 0) {
            const int error = errno;
            fd.reset();
            ::unlink(path.c_str());
            return systemFailure(error);
        }
    }
    return fd;
}

Result<void> writeAll(const UniqueFd& file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return systemFailure(errno);
        }
        if (written == 0)
            return systemFailure(EIO);
        bytes.remove_prefix(std::size_t(written));
    }
    return {};
}

Result<void> flushToDisk(const UniqueFd& file) {
    int synced = -1;
    do
        synced = ::fsync(file.get());
    while (synced != 0 && errno == EINTR);
    if (synced != 0)
        return systemFailure(errno);
    return {};
}

Result<void> closeFile(UniqueFd& file) {
    if (!file.close())
        return systemFailure(errno);
    return {};
}

Result<void> replaceFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return systemFailure(errno);
    return {};
}

void removeFile(const std::string& path) {
    ::unlink(path.c_str());
}

// A folder that cannot be synced (some network file systems) still holds the file.
void syncFolderOf(const std::string& path) {
    if (const UniqueFd folder{::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)})
        ::fsync(folder.get());
}

Result<std::uint64_t> regularFileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ELOOP)
            return failure(std::string(words::kSymlinkLoop));
        return systemFailure(errno);
    }
    if (!S_ISREG(st.st_mode))
        return failure(kindOf(st.st_mode));
    return std::uint64_t(st.st_size);
}

// Non-blocking: should the name have been swapped for a FIFO since the check, the open
// still returns at once and the check below refuses it.
Result<UniqueFd> openForReading(const std::string& path) {
    UniqueFd fd{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (!fd)
        return systemFailure(errno);
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return failure(S_ISREG(opened.st_mode) ? systemErrorText(errno) : kindOf(opened.st_mode));
    return fd;
}

Result<std::size_t> readSome(const UniqueFd& file, char* data, std::size_t size) {
    for (;;) {
        const ssize_t count = ::read(file.get(), data, size);
        if (count >= 0)
            return std::size_t(count);
        if (errno != EINTR)
            return systemFailure(errno);
    }
}

// Non-blocking, so a FIFO put in its place since the check cannot hold the open. A log that
// may be written but not read is still appended to.
Result<UniqueFd> openAppend(const std::string& path, bool truncate) {
    constexpr int kFlags = O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    UniqueFd fd{::open(path.c_str(), O_RDWR | kFlags, 0666)};
    if (!fd && errno == EACCES)
        fd.reset(::open(path.c_str(), O_WRONLY | kFlags, 0666));
    if (!fd)
        return systemFailure(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return failure(S_ISREG(st.st_mode) ? systemErrorText(errno) : kindOf(st.st_mode));
    ::fcntl(fd.get(), F_SETFL, O_APPEND);
    if (truncate && ::ftruncate(fd.get(), 0) != 0)
        return systemFailure(errno);
    return fd;
}

// One write() to a file opened with O_APPEND: the kernel puts it at the end whole.
Result<std::size_t> appendOnce(const UniqueFd& file, std::string_view bytes) {
    for (;;) {
        const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
        if (written >= 0)
            return std::size_t(written);
        if (errno != EINTR)
            return systemFailure(errno);
    }
}

// flock(): the lock belongs to the open file and ends with it, so a process that dies
// while holding it holds it no longer.
bool lockAppends(const UniqueFd& file) {
    for (;;) {
        if (::flock(file.get(), LOCK_EX) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

void unlockAppends(const UniqueFd& file) {
    ::flock(file.get(), LOCK_UN);
}

Result<std::uint64_t> fileSize(const UniqueFd& file) {
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return systemFailure(errno);
    return std::uint64_t(st.st_size);
}

std::optional<char> byteAt(const UniqueFd& file, std::uint64_t offset) {
    char byte = 0;
    for (;;) {
        const ssize_t count = ::pread(file.get(), &byte, 1, off_t(offset));
        if (count == 1)
            return byte;
        if (count < 0 && errno == EINTR)
            continue;
        return std::nullopt;
    }
}

Result<void> cutTo(const UniqueFd& file, std::uint64_t size) {
    for (;;) {
        if (::ftruncate(file.get(), off_t(size)) == 0)
            return {};
        if (errno != EINTR)
            return systemFailure(errno);
    }
}

} // namespace programmer::file::native
