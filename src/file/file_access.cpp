#include "file/file_access.h"
#include "file/file_messages.h"
#include "file/native_file.h"
#include "words/system_errors.h"

#include <mutex>
#include <random>
#include <utility>

namespace programmer::file {
namespace {

Failure<std::string> noName() {
    return failure(std::string(words::kFileNameMissing));
}

// A new file beside the target, under a name no one else uses: the target's name behind a
// dot (hidden on Linux), a random number and ".tmp".
Result<UniqueFd> createTemporary(const native::Target& target, std::string& temporary) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::size_t nameAt = target.path.size();
    while (nameAt > 0 && !native::isSeparator(target.path[nameAt - 1]))
        --nameAt;
    const std::string base =
        target.path.substr(0, nameAt) + "." + target.path.substr(nameAt, 200) + ".";
    Result<UniqueFd> created = failure(std::string());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = base + std::to_string(random() % 1'000'000'000) + ".tmp";
        bool taken = false;
        created = native::createNew(temporary, target, taken);
        if (!taken)
            break;
    }
    return created;
}

} // namespace

Result<void> checkWriteTarget(const std::string& path) {
    if (path.empty())
        return noName();
    std::string problem = native::writeTarget(path).problem;
    if (!problem.empty())
        return failure(std::move(problem));
    return {};
}

Result<void> saveFile(const std::string& path, std::string_view bytes) {
    if (path.empty())
        return noName();
    const native::Target target = native::writeTarget(path);
    if (!target.problem.empty())
        return failure(target.problem);

    std::string temporary;
    Result<UniqueFd> created = createTemporary(target, temporary);
    if (!created)
        return failure(created.error());
    UniqueFd file = std::move(*created);
    // The bytes must be on the disk before the replace: a replace by a file whose data never
    // made it (no room, a size limit) would put an empty file in the place of a good one.
    Result<void> done = native::writeAll(file, bytes);
    if (done)
        done = native::flushToDisk(file);
    if (done)
        done = native::closeFile(file);
    if (done)
        done = native::replaceFile(temporary, target.path);
    if (!done) {
        file.reset();
        native::removeFile(temporary);
        return done;
    }
    // The new name itself should survive a power cut too.
    native::syncFolderOf(target.path);
    return {};
}

Result<std::string> loadFile(const std::string& path, std::size_t limit, SizeLimit mode) {
    if (path.empty())
        return noName();
    const Result<std::uint64_t> size = native::regularFileSize(path);
    if (!size)
        return failure(size.error());
    const auto tooLarge = [&] { return failure(tooLargeReason(limit)); };
    if (mode == SizeLimit::Whole && *size > limit)
        return tooLarge();

    const Result<UniqueFd> file = native::openForReading(path);
    if (!file)
        return failure(file.error());
    // One byte more than allowed tells a file that grew past the limit since the check.
    const std::size_t wanted = mode == SizeLimit::Whole ? limit + 1 : limit;
    std::string bytes(wanted, '\0');
    std::size_t got = 0;
    while (got < wanted) {
        const Result<std::size_t> count = native::readSome(*file, bytes.data() + got, wanted - got);
        if (!count)
            return failure(count.error());
        if (*count == 0)
            break;
        got += *count;
    }
    if (mode == SizeLimit::Whole && got > limit)
        return tooLarge();
    bytes.resize(got);
    return bytes;
}

Result<UniqueFd> openLog(const std::string& path, bool truncate) {
    if (const Result<void> checked = checkWriteTarget(path); !checked)
        return failure(checked.error());
    return native::openAppend(path, truncate);
}

Result<void> appendToLog(const UniqueFd& log, std::string_view bytes) {
    // Threads of this process share the one open file, whose system lock they hold alike:
    // they take turns here first. Other processes appending to the log take its lock.
    static std::mutex appending;
    const std::lock_guard turn(appending);
    const bool locked = native::lockAppends(log);
    const struct Unlock {
        const UniqueFd& log;
        bool locked;
        ~Unlock() {
            if (locked)
                native::unlockAppends(log);
        }
    } unlock{log, locked};

    // Where this append begins; a piece of a line that an earlier append left there (a
    // process that died in the middle, a cut that failed) is ended first, so that this line
    // stands on its own.
    const Result<std::uint64_t> start = native::fileSize(log);
    std::string text;
    if (start && *start > 0 && native::byteAt(log, *start - 1).value_or('\n') != '\n')
        text = "\n";
    text.append(bytes);

    const Result<std::size_t> written = native::appendOnce(log, text);
    if (!written)
        return failure(written.error());
    if (*written == text.size())
        return {};
    // The disk filled up in the middle: the piece is cut off again when nothing was appended
    // after it (a writer that does not lock), so that every line of the file stays whole;
    // otherwise it is ended with a line end where there is room for one.
    const Result<std::uint64_t> end = native::fileSize(log);
    const bool alone = start && end && *end == *start + *written;
    if (!alone || !native::cutTo(log, *start)) {
        [[maybe_unused]] const Result<std::size_t> ended = native::appendOnce(log, "\n");
    }
    return failure(std::string(words::kWriteCutShort));
}

Result<void> syncLog(const UniqueFd& log) {
    return native::flushToDisk(log);
}

void syncFolderOf(const std::string& path) {
    native::syncFolderOf(path);
}

} // namespace programmer::file
