/*
 * Lets a link talk to the emulator's device model in simulated time, without real waiting. The
 * port given to the link passes its calls to the ScriptedLine, which feeds written bytes to the
 * model and files the answers in m_incoming under the time they become visible. Waits and hold-ups
 * move m_nowMs, and the link reads the same clock. Chatter is produced on demand, so it has to be
 * brought up to the current time before the input is looked at.
 */
#include "scripted_line.h"

#include <algorithm>

namespace programmer::test {
namespace {

// Keeps a reference, so the ScriptedLine must outlive the link that owns this port.
class ScriptedPort : public link::Port {
public:
    explicit ScriptedPort(ScriptedLine& line) : m_line(line) {}

    void open(const std::string&) override { m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    std::string requestLowLatency() override { return {}; }
    double heldMs() const override { return m_line.timing().portHeldMs; }
    bool waitForInput(int ms) override { return m_line.waitForInput(ms); }
    link::Bytes read(std::size_t max) override { return m_line.take(max); }
    link::Bytes readAll() override { return m_line.take(std::size_t(-1)); }
    void write(const link::Bytes& bytes) override { m_line.write(bytes); }
    // write() hands all its bytes to the model before it returns, so nothing is ever left to send
    // or to drop.
    std::size_t bytesToWrite() const override { return 0; }
    bool waitForBytesWritten(int) override { return true; }
    void dropOutput() override {}

private:
    ScriptedLine& m_line;
    bool m_open = false;
};

} // namespace

// m_options is declared before m_device and so is ready when the model is built from it.
ScriptedLine::ScriptedLine(const emulator::Options& options, const emulator::Memory& memory,
                           const LineTiming& timing)
    : m_options(options), m_device(m_options, memory), m_timing(timing),
      m_origin(std::chrono::steady_clock::now()), m_busy(timing.busySeed), m_held(timing.heldSeed) {
    if (m_timing.chatterMs)
        m_nextChatterMs = m_timing.chatterFirstMs.value_or(*m_timing.chatterMs);
}

std::unique_ptr<link::Link> ScriptedLine::makeLink() {
    auto made = std::make_unique<link::Link>(std::make_unique<ScriptedPort>(*this), [this] {
        return m_origin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double, std::milli>(m_nowMs));
    });
    made->setPath("scripted");
    return made;
}

// A byte the device sends arrives a byte time after the one before, or later when the
// device spaces its bytes, and never before it is ready.
void ScriptedLine::queue(char byte, double readyMs) {
    const double gap = std::max(m_timing.byteMs, m_timing.spacingMs);
    // With byteMs 1.04 and spacingMs 5, two bytes ready at 0 arrive at 1.04 and 6.04.
    m_lastQueuedMs = std::max(readyMs + m_timing.byteMs, m_lastQueuedMs + gap);
    const double held = m_timing.heldMs > 0
                            ? std::uniform_real_distribution<double>(0, m_timing.heldMs)(m_held)
                            : 0;
    // A byte with a short hold waits for the one before it, so order is kept; the multimap keeps
    // equal times in order of insertion.
    m_lastVisibleMs = std::max(m_lastVisibleMs, m_lastQueuedMs + held);
    m_incoming.emplace(m_lastVisibleMs, byte);
}

void ScriptedLine::send(const link::Bytes& bytes, double atMs) {
    for (const char byte : bytes)
        queue(byte, atMs);
}

void ScriptedLine::chatterUntil(double ms) {
    if (!m_timing.chatterMs)
        return;
    // m_nextChatterMs carries over between calls, so no byte is queued twice. The interval must be
    // above 0 for the loop to end.
    for (; m_nextChatterMs <= ms; m_nextChatterMs += *m_timing.chatterMs)
        queue(char(m_chatterByte++), m_nextChatterMs);
}

bool ScriptedLine::hasArrived() const {
    return !m_incoming.empty() && m_incoming.begin()->first <= m_nowMs;
}

void ScriptedLine::holdUp() {
    if (m_timing.busyMs <= 0)
        return;
    m_nowMs += std::uniform_real_distribution<double>(0, m_timing.busyMs)(m_busy);
    chatterUntil(m_nowMs);
}

// The wait ends at the first arrival or at its end, and the program runs again after being
// held: bytes that came meanwhile are waiting too.
bool ScriptedLine::waitForInput(int ms) {
    chatterUntil(m_nowMs);
    if (!hasArrived()) {
        const double until = m_nowMs + std::max(ms, 0);
        // Chatter due within the wait must be queued before the earliest arrival is picked, or the
        // clock would jump past it.
        chatterUntil(until);
        m_nowMs = !m_incoming.empty() && m_incoming.begin()->first <= until
                      ? m_incoming.begin()->first
                      : until;
    }
    holdUp();
    // Looks again because holdUp() may have moved the clock: a wait that ran out can still report
    // input.
    return hasArrived();
}

link::Bytes ScriptedLine::take(std::size_t max) {
    chatterUntil(m_nowMs);
    link::Bytes bytes;
    while (bytes.size() < max && hasArrived()) {
        bytes += m_incoming.begin()->second;
        m_incoming.erase(m_incoming.begin());
    }
    holdUp();
    return bytes;
}

// Each byte reaches the device a byte time after the line is free; its answer follows the
// turnaround, with the pauses the model asks for.
void ScriptedLine::write(const link::Bytes& bytes) {
    holdUp();
    m_written += bytes;
    for (const char byte : bytes) {
        m_outgoingFreeMs = std::max(m_outgoingFreeMs, m_nowMs) + m_timing.byteMs;
        const emulator::Answer answer = m_device.receive(std::uint8_t(byte));
        double ready = m_outgoingFreeMs + m_timing.turnaroundMs +
                       std::chrono::duration<double, std::milli>(answer.delay).count();
        for (std::size_t k = 0; k < answer.bytes.size(); ++k) {
            // A pauseAt of 0 means no pause. Otherwise the byte at that index is timed from the
            // arrival of the one before it, and the later bytes follow at the usual gap.
            if (answer.pauseAt != 0 && k == answer.pauseAt)
                ready = m_lastQueuedMs +
                        std::chrono::duration<double, std::milli>(answer.pause).count();
            queue(char(answer.bytes[k]), ready);
        }
    }
}

} // namespace programmer::test
