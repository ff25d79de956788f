#include "file/file_access.h"
#include "file/system_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace programmer::file {
namespace {

// Symbolic links followed before a chain counts as a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;

std::string systemError(int error) {
    return systemErrorText(error);
}

// What a path that is not a regular file is, in the words a message needs.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "это каталог, а не файл";
    if (S_ISFIFO(mode))
        return "это именованный канал (FIFO), а не файл";
    if (S_ISSOCK(mode))
        return "это сокет, а не файл";
    if (S_ISCHR(mode))
        return "это символьное устройство, а не файл";
    if (S_ISBLK(mode))
        return "это блочное устройство, а не файл";
    return "это не обычный файл";
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a write to `path` really lands: the end of its chain of symbolic links.
struct Target {
    std::string path;           // the end of the chain
    std::optional<mode_t> mode; // set when a file is there
    uid_t owner = 0;
    gid_t group = 0;
    std::string problem; // why it cannot be written; empty when it can
};

Target resolveTarget(const std::string& path) {
    Target target;
    target.path = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.path.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                target.problem = systemError(errno);
                return target;
            }
            break; // a free name: the file will be created there
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!S_ISREG(st.st_mode))
                target.problem = kindOf(st.st_mode);
            target.mode = st.st_mode & 07777;
            target.owner = st.st_uid;
            target.group = st.st_gid;
            return target;
        }
        if (hops == kMaxLinkHops) {
            target.problem = "символические ссылки образуют петлю";
            return target;
        }
        std::string text(std::size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(target.path.c_str(), text.data(), text.size());
        if (length < 0) {
            target.problem = systemError(errno);
            return target;
        }
        text.resize(std::size_t(length));
        target.path = text.front() == '/' ? text : folderOf(target.path) + "/" + text;
    }
    struct stat folder {};
    const std::string folderPath = folderOf(target.path);
    if (::stat(folderPath.c_str(), &folder) != 0)
        target.problem = "каталог «" + folderPath + "»: " + systemError(errno);
    else if (!S_ISDIR(folder.st_mode))
        target.problem = "«" + folderPath + "» — не каталог";
    return target;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

// A new file beside `target`, under a name no one else uses; the umask applies.
int createTemporary(const std::string& target, std::string& temporary) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string base = folderOf(target) + "/." + nameOf(target).substr(0, 200) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = base + std::to_string(random() % 1'000'000'000) + ".tmp";
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

std::string writeTargetProblem(const std::string& path) {
    if (path.empty())
        return "не задано имя файла";
    return resolveTarget(path).problem;
}

std::string saveFile(const std::string& path, std::string_view bytes) {
    if (path.empty())
        return "не задано имя файла";
    const Target target = resolveTarget(path);
    if (!target.problem.empty())
        return target.problem;

    std::string temporary;
    const int fd = createTemporary(target.path, temporary);
    if (fd < 0)
        return systemError(errno);
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return systemError(error);
    };
    if (target.mode) {
        // A replaced file keeps its permissions and, where allowed, its owner; a user who
        // is not the owner gets a file of his own, as any rewrite by him would.
        [[maybe_unused]] const int owned = ::fchown(fd, target.owner, target.group);
        if (::fchmod(fd, *target.mode) != 0)
            return abandon(errno);
    }
    // The bytes must be on the disk before the rename: a rename of a file whose data never
    // made it (no room, a size limit) would replace a good file with an empty one.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return systemError(error);
    }
    if (::rename(temporary.c_str(), target.path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return systemError(error);
    }
    // The rename itself should survive a power cut too; a folder that cannot be synced
    // (some network file systems) still holds the file.
    if (const int folder =
            ::open(folderOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

LoadResult loadFile(const std::string& path, std::size_t limit, SizeLimit mode) {
    if (path.empty())
        return {std::nullopt, "не задано имя файла"};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ELOOP)
            return {std::nullopt, "символические ссылки образуют петлю"};
        return {std::nullopt, systemError(errno)};
    }
    if (!S_ISREG(st.st_mode))
        return {std::nullopt, kindOf(st.st_mode)};
    const auto tooLarge = [&] {
        return LoadResult{std::nullopt, "файл больше " + std::to_string(limit) + " байт"};
    };
    if (mode == SizeLimit::Whole && std::size_t(st.st_size) > limit)
        return tooLarge();

    // Non-blocking: should the name have been swapped for a FIFO since the check, the open
    // still returns at once and the check below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {std::nullopt, systemError(errno)};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const int error = errno;
        ::close(fd);
        return {std::nullopt,
                S_ISREG(opened.st_mode) ? systemError(error) : kindOf(opened.st_mode)};
    }
    // One byte more than allowed tells a file that grew past the limit since the check.
    const std::size_t wanted = mode == SizeLimit::Whole ? limit + 1 : limit;
    std::string bytes(wanted, '\0');
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t count = ::read(fd, bytes.data() + got, wanted - got);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return {std::nullopt, systemError(error)};
        }
        if (count == 0)
            break;
        got += std::size_t(count);
    }
    ::close(fd);
    if (mode == SizeLimit::Whole && got > limit)
        return tooLarge();
    bytes.resize(got);
    return {std::move(bytes), {}};
}

int openLog(const std::string& path, std::string& error, bool truncate) {
    error = writeTargetProblem(path);
    if (!error.empty())
        return -1;
    // Non-blocking, so a FIFO put in its place since the check cannot hold the open.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        error = systemError(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISREG(st.st_mode) ? systemError(errno) : kindOf(st.st_mode);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    if (truncate && ::ftruncate(fd, 0) != 0) {
        error = systemError(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace programmer::file
