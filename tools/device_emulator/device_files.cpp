#include "device_files.h"

#include "file/file_access.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace programmer::emulator {

std::optional<Memory> loadMemory(const std::string& path, std::string& error) {
    Memory memory{};
    if (path.empty())
        return memory;
    const file::LoadResult loaded = file::loadFile(path, memory.size(), file::SizeLimit::Prefix);
    if (!loaded.bytes) {
        error = path + ": " + loaded.error;
        return std::nullopt;
    }
    if (loaded.bytes->size() < memory.size()) {
        error = path + ": " + std::to_string(loaded.bytes->size()) + " bytes, the memory needs " +
                std::to_string(memory.size());
        return std::nullopt;
    }
    std::copy_n(loaded.bytes->begin(), memory.size(), memory.begin());
    return memory;
}

std::string dumpTargetProblem(const std::string& path) {
    if (path.empty())
        return {};
    const std::string problem = file::writeTargetProblem(path);
    return problem.empty() ? problem : path + ": " + problem;
}

std::string dumpMemory(const std::string& path, const Memory& memory) {
    return file::saveFile(
        path, std::string_view(reinterpret_cast<const char*>(memory.data()), memory.size()));
}

ByteLog::~ByteLog() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ByteLog::open(const std::string& path, std::string& error) {
    if (path.empty())
        return true;
    m_fd = file::openLog(path, error);
    if (m_fd < 0)
        error = path + ": " + error;
    return m_fd >= 0;
}

void ByteLog::append(std::uint8_t byte) {
    if (m_fd >= 0 && ::write(m_fd, &byte, 1) != 1)
        std::perror("device-emulator: log");
}

} // namespace programmer::emulator
