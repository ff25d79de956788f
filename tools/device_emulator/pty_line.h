#pragma once

#include "file/unique_fd.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace programmer::emulator {

// The device's end of a pseudo-terminal. The slave side is set raw at once and kept open
// by the emulator itself, so the master never sees a hang-up between client connections.
// The master never blocks: what the other side does not take yet stays queued here, so the
// emulator keeps serving its poll loop while a client reads nothing.
class PtyLine {
public:
    bool open(std::string& error);
    void close();
    const std::string& slavePath() const { return m_slavePath; }
    int descriptor() const { return m_master.get(); }

    // Reads what is waiting into `bytes` (nothing when nothing is); false on a failure of
    // the line itself.
    bool receive(std::vector<std::uint8_t>& bytes);
    // Queues the bytes and writes as much as the line takes now.
    void send(const std::vector<std::uint8_t>& bytes);
    // Writes more of what is queued; for when the line takes more.
    void flush();
    bool hasUnsent() const { return !m_unsent.empty(); }

private:
    file::UniqueFd m_master;
    file::UniqueFd m_slave;
    std::string m_slavePath;
    std::deque<std::uint8_t> m_unsent;
};

} // namespace programmer::emulator
