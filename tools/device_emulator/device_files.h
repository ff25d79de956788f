#pragma once

#include "device_model.h"

#include <cstdint>
#include <optional>
#include <string>

namespace programmer::emulator {

// The files of the emulator, all through the programs' one load path and one save path.

// The initial memory: the first 256 bytes of `path`, or zeros when `path` is empty. Anything
// but a regular file of at least 256 bytes is refused with the reason in `error`.
std::optional<Memory> loadMemory(const std::string& path, std::string& error);

// Why the memory cannot be dumped to `path` (a directory, a FIFO, a device node, a missing
// folder); empty when it can, or when `path` is empty.
std::string dumpTargetProblem(const std::string& path);

// Writes the memory as the whole content of `path`; returns the reason of a failure.
std::string dumpMemory(const std::string& path, const Memory& memory);

// Every received byte, appended to a file as it is handled.
class ByteLog {
public:
    ByteLog() = default;
    ~ByteLog();
    ByteLog(const ByteLog&) = delete;
    ByteLog& operator=(const ByteLog&) = delete;

    // Opens `path` for appending; an empty path logs nothing.
    bool open(const std::string& path, std::string& error);
    // One unbuffered write per byte, so a reader sees each byte as soon as it is handled.
    void append(std::uint8_t byte);

private:
    int m_fd = -1;
};

} // namespace programmer::emulator
