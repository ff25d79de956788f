#pragma once

#include "device_model.h"

#include "file/result.h"
#include "file/unique_fd.h"

#include <cstdint>
#include <string>

namespace programmer::emulator {

// The files of the emulator, all through the programs' one load path and one save path.

// The initial memory: the first 256 bytes of `path`, or zeros when `path` is empty. Anything
// but a regular file of at least 256 bytes is refused with the reason, which names the file.
file::Result<Memory> loadMemory(const std::string& path);

// Refuses a `path` the memory cannot be dumped to (a directory, a FIFO, a device node, a
// missing folder) with the reason, which names the file; an empty path is fine.
file::Result<void> checkDumpTarget(const std::string& path);

// Writes the memory as the whole content of `path`.
file::Result<void> dumpMemory(const std::string& path, const Memory& memory);

// Every received byte, appended to a file as it is handled.
class ByteLog {
public:
    // Opens `path` for appending; an empty path logs nothing. A failure names the file.
    file::Result<void> open(const std::string& path);
    // One unbuffered write per byte, so a reader sees each byte as soon as it is handled.
    void append(std::uint8_t byte);

private:
    file::UniqueFd m_fd;
};

} // namespace programmer::emulator
