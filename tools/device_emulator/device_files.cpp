/*
 * Loads and dumps the emulator's memory as raw bytes and logs single bytes; failures go back to
 * the caller as results, except failed log writes, which only reach stderr.
 */
#include "device_files.h"

#include "file/file_access.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace programmer::emulator {

file::Result<Memory> loadMemory(const std::string& path) {
    Memory memory{};
    if (path.empty())
        return memory;
    const file::Result<std::string> loaded =
        file::loadFile(path, memory.size(), file::SizeLimit::Prefix);
    if (!loaded)
        return file::failure(path + ": " + loaded.error());
    // A longer file was cut to the array's size by the load, but one of 100 bytes stops here,
    // since the copy below reads a full array's worth.
    if (loaded->size() < memory.size())
        return file::failure(path + ": " + std::to_string(loaded->size()) +
                             " bytes, the memory needs " + std::to_string(memory.size()));
    std::copy_n(loaded->begin(), memory.size(), memory.begin());
    return memory;
}

file::Result<void> checkDumpTarget(const std::string& path) {
    if (path.empty())
        return {};
    if (const file::Result<void> checked = file::checkWriteTarget(path); !checked)
        return file::failure(path + ": " + checked.error());
    return {};
}

file::Result<void> dumpMemory(const std::string& path, const Memory& memory) {
    // The explicit length keeps zero bytes in the dump; an empty path is not filtered here, unlike
    // in checkDumpTarget.
    return file::saveFile(
        path, std::string_view(reinterpret_cast<const char*>(memory.data()), memory.size()));
}

file::Result<void> ByteLog::open(const std::string& path) {
    if (path.empty())
        return {};
    file::Result<file::UniqueFd> opened = file::openLog(path);
    if (!opened)
        return file::failure(path + ": " + opened.error());
    m_fd = std::move(*opened);
    return {};
}

void ByteLog::append(std::uint8_t byte) {
    // With no log open the byte is skipped; after a failed write the next byte is still tried.
    if (m_fd && ::write(m_fd.get(), &byte, 1) != 1)
        std::perror("device-emulator: log");
}

} // namespace programmer::emulator
