#pragma once

// The one save path and the one load path of every file the programs write or read: the
// window, the command-line tool and the device emulator. Standard C++ over the system's own
// calls (native_file.h). Paths are the system's bytes on Linux and UTF-8 on Windows
// (nativePath() in native_path.h makes them from a QString).

#include "file/result.h"
#include "file/unique_fd.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace programmer::file {

// Why a path cannot be used as a file to write: it names a directory, a FIFO, a socket, a
// device node, or a chain of symbolic links that loops or ends at one of these; or its
// folder is missing, or is in a file system of the kernel (/proc, /sys), where no file can
// be saved. Succeeds when it is a regular file or one can be created there. A
// symbolic link to a regular file (or to a free name in an existing folder) is followed.
// On Windows a device name (CON, NUL, COM1 ..., with any extension, in any folder) and a
// \\.\ device path are refused as device nodes are, and so is a read-only file, which
// Windows will not replace.
Result<void> checkWriteTarget(const std::string& path);

// Writes `bytes` as the whole content of `path`: a new file next to the target is written,
// flushed to the disk and checked, then renamed over the target, so that on any failure
// (no room, a file size limit, an I/O error, a file held open by another program) a file
// that was there is left exactly as it was and nothing is left beside it. A symbolic link
// is kept and the file it ends at is replaced; a replaced file keeps its permissions.
Result<void> saveFile(const std::string& path, std::string_view bytes);

enum class SizeLimit {
    Prefix, // read the first `limit` bytes; a longer file is fine
    Whole,  // the whole file; a file longer than `limit` is refused without being read
};

// Reads a regular file. Anything else (a FIFO, a device node, a directory, a socket, a
// link loop) is refused before it is opened for reading, so a load never blocks.
Result<std::string> loadFile(const std::string& path, std::size_t limit, SizeLimit mode);

// Opens `path` for appending (created when missing; emptied first when `truncate`), after
// the same checks as a save. Hands back the open file, for the calls below.
Result<UniqueFd> openLog(const std::string& path, bool truncate = false);

// Writes `bytes` at the end of a file from openLog() in one write: what other threads and
// processes append lands before or after them, never inside. The file stays a file of whole
// lines: a write the disk cut short is cut off again (or, where it cannot be, ended with a
// line end) and fails, and an append after a piece of a line left unended starts a line of
// its own.
Result<void> appendToLog(const UniqueFd& log, std::string_view bytes);

// Puts what was appended on the disk.
Result<void> syncLog(const UniqueFd& log);

// Makes the name of a file just created durable, where the system needs that done apart
// from the file's own data (Linux: the folder is synced; Windows: nothing to do).
void syncFolderOf(const std::string& path);

} // namespace programmer::file
