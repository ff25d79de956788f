#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace emulator {

// The device's end of a pseudo-terminal. The slave side is set raw at once and kept open
// by the emulator itself, so the master never sees a hang-up between client connections.
class PtyLine {
public:
    PtyLine() = default;
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    bool open(std::string& error);
    void close();
    const std::string& slavePath() const { return m_slavePath; }

    // Waits up to timeoutMs for input; returns the bytes read (empty on timeout or signal).
    std::vector<std::uint8_t> receive(int timeoutMs);
    void send(const std::vector<std::uint8_t>& bytes);

    // At 9600 baud a byte takes 1.0417 ms. When paced, every received byte is held back
    // until it has had its time on the line, and every sent byte is delayed by its time.
    // The line clocks run on ideal times, so a late wake-up does not pile up: bytes that
    // were already waiting follow the previous byte back to back, and an answer starts when
    // the byte it answers has been received in full.
    void setPaced(bool paced) { m_paced = paced; }
    void paceReceivedByte();

private:
    void paceByte(timespec& lineFree, const timespec& notBefore);

    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
    bool m_paced = false;
    timespec m_receiveLineFree{};
    timespec m_sendLineFree{};
    timespec m_chunkArrival{}; // when the last chunk came in; zero when it was waiting
};

} // namespace emulator
