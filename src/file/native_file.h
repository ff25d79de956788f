#pragma once

// The system's own calls that the save, load and log paths of file_access.cpp are made of:
// native_file_posix.cpp on Linux, native_file_windows.cpp on Windows. Every failure is a
// reason in the operator's words. Internal to the file layer.

#include "file/result.h"
#include "file/unique_fd.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace programmer::file::native {

// Where a write to a path lands.
struct Target {
    std::string path;    // the file written: the end of a chain of symbolic links
    std::string problem; // why no file can be written there; empty when one can
    // A file that is there, whose permissions and owner the file replacing it keeps (POSIX;
    // Windows leaves them unset).
    std::optional<std::uint32_t> mode;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};
Target writeTarget(const std::string& path);

// Whether `c` ends a folder's part of a path.
bool isSeparator(char c);

// Makes `path` new for writing, made like the file it will replace. `taken` is set (and
// nothing made) when the name is in use.
Result<UniqueFd> createNew(const std::string& path, const Target& like, bool& taken);
// Writes all of `bytes` at the file's position.
Result<void> writeAll(const UniqueFd& file, std::string_view bytes);
// Puts the file's data on the disk.
Result<void> flushToDisk(const UniqueFd& file);
Result<void> closeFile(UniqueFd& file);
// Puts `from` in the place of `to` in one step: `to` is either the old file or the new one.
Result<void> replaceFile(const std::string& from, const std::string& to);
void removeFile(const std::string& path);
// Makes the names in the folder of `path` durable where the system needs it done apart.
void syncFolderOf(const std::string& path);

// The size of the regular file at `path`; anything else is refused without being opened.
Result<std::uint64_t> regularFileSize(const std::string& path);
// Opens the regular file at `path` for reading, refusing what is not one, without blocking.
Result<UniqueFd> openForReading(const std::string& path);
// Reads up to `size` bytes; 0 at the end of the file.
Result<std::size_t> readSome(const UniqueFd& file, char* data, std::size_t size);

// Opens the file at `path` (known to be writable) for appending: created when missing,
// emptied first when `truncate`; refused when it is not a regular file. Opened for reading
// too where the rights allow, so that byteAt() can look at its end.
Result<UniqueFd> openAppend(const std::string& path, bool truncate);
// One write at the end of the file; how many bytes went.
Result<std::size_t> appendOnce(const UniqueFd& file, std::string_view bytes);

// Waits for the file's append lock, which every process appending through openAppend()
// takes around its append; false when the system gives no lock (the append goes on
// without it). The lock is per open file: threads sharing one must take turns of their own.
bool lockAppends(const UniqueFd& file);
void unlockAppends(const UniqueFd& file);
// The file's present size.
Result<std::uint64_t> fileSize(const UniqueFd& file);
// The byte at `offset`; nothing when it cannot be read (a file opened for writing only).
std::optional<char> byteAt(const UniqueFd& file, std::uint64_t offset);
// Cuts the file back to its first `size` bytes.
Result<void> cutTo(const UniqueFd& file, std::uint64_t size);

} // namespace programmer::file::native
