#include "file/file_access.h"
#include "file/system_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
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
UniqueFd createTemporary(const std::string& target, std::string& temporary) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string base = folderOf(target) + "/." + nameOf(target).substr(0, 200) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = base + std::to_string(random() % 1'000'000'000) + ".tmp";
        UniqueFd fd{
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666)};
        if (fd || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return {};
}

Failure<std::string> systemFailure(int error) {
    return failure(systemError(error));
}

} // namespace

Result<void> checkWriteTarget(const std::string& path) {
    if (path.empty())
        return failure("не задано имя файла");
    std::string problem = resolveTarget(path).problem;
    if (!problem.empty())
        return failure(std::move(problem));
    return {};
}

Result<void> saveFile(const std::string& path, std::string_view bytes) {
    if (path.empty())
        return failure("не задано имя файла");
    const Target target = resolveTarget(path);
    if (!target.problem.empty())
        return failure(target.problem);

    std::string temporary;
    UniqueFd fd = createTemporary(target.path, temporary);
    if (!fd)
        return systemFailure(errno);
    const auto abandon = [&](int error) {
        fd.reset();
        ::unlink(temporary.c_str());
        return systemFailure(error);
    };
    if (target.mode) {
        // A replaced file keeps its permissions and, where allowed, its owner; a user who
        // is not the owner gets a file of his own, as any rewrite by him would.
        [[maybe_unused]] const int owned = ::fchown(fd.get(), target.owner, target.group);
        if (::fchmod(fd.get(), *target.mode) != 0)
            return abandon(errno);
    }
    // The bytes must be on the disk before the rename: a rename of a file whose data never
    // made it (no room, a size limit) would replace a good file with an empty one.
    if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0)
        return abandon(errno);
    if (!fd.close())
        return abandon(errno);
    if (::rename(temporary.c_str(), target.path.c_str()) != 0)
        return abandon(errno);
    // The rename itself should survive a power cut too; a folder that cannot be synced
    // (some network file systems) still holds the file.
    if (const UniqueFd folder{
            ::open(folderOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)})
        ::fsync(folder.get());
    return {};
}

Result<std::string> loadFile(const std::string& path, std::size_t limit, SizeLimit mode) {
    if (path.empty())
        return failure("не задано имя файла");
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ELOOP)
            return failure("символические ссылки образуют петлю");
        return systemFailure(errno);
    }
    if (!S_ISREG(st.st_mode))
        return failure(kindOf(st.st_mode));
    const auto tooLarge = [&] { return failure("файл больше " + std::to_string(limit) + " байт"); };
    if (mode == SizeLimit::Whole && std::size_t(st.st_size) > limit)
        return tooLarge();

    // Non-blocking: should the name have been swapped for a FIFO since the check, the open
    // still returns at once and the check below refuses it.
    const UniqueFd fd{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (!fd)
        return systemFailure(errno);
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return failure(S_ISREG(opened.st_mode) ? systemError(errno) : kindOf(opened.st_mode));
    // One byte more than allowed tells a file that grew past the limit since the check.
    const std::size_t wanted = mode == SizeLimit::Whole ? limit + 1 : limit;
    std::string bytes(wanted, '\0');
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t count = ::read(fd.get(), bytes.data() + got, wanted - got);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return systemFailure(errno);
        }
        if (count == 0)
            break;
        got += std::size_t(count);
    }
    if (mode == SizeLimit::Whole && got > limit)
        return tooLarge();
    bytes.resize(got);
    return bytes;
}

Result<UniqueFd> openLog(const std::string& path, bool truncate) {
    if (const Result<void> checked = checkWriteTarget(path); !checked)
        return failure(checked.error());
    // Non-blocking, so a FIFO put in its place since the check cannot hold the open.
    UniqueFd fd{::open(path.c_str(),
                       O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666)};
    if (!fd)
        return systemFailure(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return failure(S_ISREG(st.st_mode) ? systemError(errno) : kindOf(st.st_mode));
    ::fcntl(fd.get(), F_SETFL, O_APPEND);
    if (truncate && ::ftruncate(fd.get(), 0) != 0)
        return systemFailure(errno);
    return fd;
}

} // namespace programmer::file
