#include "device_loop.h"

#include <csignal>
#include <poll.h>
#include <thread>
#include <vector>

namespace programmer::emulator {
namespace {

// A wake-up from poll comes late by tens of microseconds on a busy machine: wait to just
// short of a due time and spin the rest, so a paced byte takes its line time and no more.
constexpr auto kSpin = std::chrono::microseconds(60);
// Below this many queued bytes a flooding device queues more.
constexpr std::size_t kFloodLow = 64;
constexpr std::size_t kFloodChunk = 256;

AdapterSettings adapterSettings(const Options& options) {
    return {options.pace, std::chrono::milliseconds(options.latencyMs),
            std::chrono::milliseconds(options.jitterMs),
            std::chrono::milliseconds(options.turnaroundMs),
            std::chrono::milliseconds(options.spacingMs)};
}

} // namespace

DeviceLoop::DeviceLoop(const Options& options, DeviceModel& device, PtyLine& line, ByteLog& log,
                       Time start)
    : m_options(options), m_device(device), m_line(line), m_log(log), m_receiveLine(options.pace),
      m_adapter(adapterSettings(options), start), m_lastByte(start) {
    if (options.chatterMs)
        m_nextChatter = start + std::chrono::milliseconds(*options.chatterMs);
}

namespace {

// Whether a stop signal waits while the loop has the stop signals blocked: a loop that is
// busy without waiting (a line nobody reads, at real-time priority) still stops at once.
bool stopPending() {
    sigset_t pending;
    return sigpending(&pending) == 0 &&
           (sigismember(&pending, SIGTERM) == 1 || sigismember(&pending, SIGINT) == 1);
}

} // namespace

int DeviceLoop::run(const volatile std::sig_atomic_t& stop, const sigset_t& waitMask) {
    while (!stop && !stopPending()) {
        const Time now = Clock::now();
        handleDueBytes(now);
        release(now);
        if (closeIfHungUp())
            return 0;
        feedFlood(now);
        chatter(now);
        abandonQuietWrite(now);
        wait(nextEvent(), waitMask);
    }
    return 0;
}

void DeviceLoop::handleDueBytes(Time now) {
    while (!m_incoming.empty() && m_incoming.front().due <= now && !m_hangingUp) {
        handleByte(m_incoming.front());
        m_incoming.pop_front();
    }
    if (m_hangingUp)
        m_incoming.clear();
}

void DeviceLoop::handleByte(const Incoming& incoming) {
    const Answer answer = m_device.receive(incoming.byte);
    m_adapter.answer(answer.bytes, incoming.due, answer.delay, answer.pauseAt, answer.pause);
    // The answer goes out before the byte is logged: once a reader sees the byte in the log,
    // the device's answer to it is on its way, unless the adapter model holds it back.
    release(Clock::now());
    m_log.append(incoming.byte);
    m_lastByte = incoming.due;
    if (m_options.hangupAfter && ++m_received >= *m_options.hangupAfter)
        m_hangingUp = true;
}

void DeviceLoop::release(Time now) {
    const auto bytes = m_adapter.takeReleased(now);
    if (!bytes.empty())
        m_line.send(bytes);
}

// A hang-up closes the line once the answers that came before it are out.
bool DeviceLoop::closeIfHungUp() {
    if (!m_hangingUp || m_adapter.queued() > 0 || m_line.hasUnsent())
        return false;
    m_line.close();
    return true;
}

// The stream is topped up while the line takes it, so the queue stays short however long
// the device talks.
void DeviceLoop::feedFlood(Time now) {
    if (m_device.flooding() && !m_hangingUp && m_adapter.queued() < kFloodLow &&
        !m_line.hasUnsent())
        m_adapter.send(m_device.floodBytes(kFloodChunk), now);
}

// Another sender puts a byte on the line every period, counting up. It waits for the line:
// its next byte is due a period after this one and not before this one has been carried, so
// a slow answer never leaves a growing backlog of its bytes. While the host takes nothing,
// they are lost, as on a line that nobody listens to.
void DeviceLoop::chatter(Time now) {
    if (!m_nextChatter || m_hangingUp)
        return;
    while (*m_nextChatter <= now) {
        const Time due = *m_nextChatter;
        m_nextChatter = due + std::chrono::milliseconds(*m_options.chatterMs);
        if (m_line.hasUnsent())
            continue;
        m_adapter.send({m_chatterByte++}, due);
        m_nextChatter = std::max(*m_nextChatter, m_adapter.lastArrival());
    }
}

void DeviceLoop::abandonQuietWrite(Time now) {
    if (m_options.abandonWriteAfterMs && m_device.inTransfer() && m_incoming.empty() &&
        now - m_lastByte >= std::chrono::milliseconds(*m_options.abandonWriteAfterMs))
        m_device.abandonTransfer();
}

std::optional<Time> DeviceLoop::nextEvent() const {
    std::optional<Time> next = m_adapter.nextRelease();
    auto consider = [&next](Time time) {
        if (!next || time < *next)
            next = time;
    };
    if (m_nextChatter && !m_hangingUp)
        consider(*m_nextChatter);
    if (!m_incoming.empty())
        consider(m_incoming.front().due);
    else if (m_options.abandonWriteAfterMs && m_device.inTransfer())
        consider(m_lastByte + std::chrono::milliseconds(*m_options.abandonWriteAfterMs));
    return next;
}

// Waits until `until` (or for ever) or until the line is ready. Input is taken as it is
// seen and counts as having arrived then, so no byte is ever handled before its time; the
// loop looks at the line often enough that this is at most a few microseconds late.
void DeviceLoop::wait(std::optional<Time> until, const sigset_t& waitMask) {
    pollfd fd{m_line.descriptor(), short(POLLIN | (m_line.hasUnsent() ? POLLOUT : 0)), 0};
    auto lineReady = [&] {
        if (poll(&fd, 1, 0) <= 0)
            return false;
        handleReady(fd.revents, Clock::now());
        return true;
    };
    if (lineReady())
        return;
    timespec timeout{};
    const timespec* limit = nullptr;
    if (until) {
        const auto left = *until - Clock::now();
        if (left <= kSpin) {
            while (Clock::now() < *until && !lineReady()) {
            }
            return;
        }
        const auto sleep = std::chrono::duration_cast<std::chrono::nanoseconds>(left - kSpin);
        timeout.tv_sec = time_t(sleep.count() / 1'000'000'000);
        timeout.tv_nsec = long(sleep.count() % 1'000'000'000);
        limit = &timeout;
    }
    if (ppoll(&fd, 1, limit, &waitMask) > 0)
        handleReady(fd.revents, Clock::now());
}

void DeviceLoop::handleReady(short events, Time arrival) {
    if (events & POLLOUT)
        m_line.flush();
    if (!(events & (POLLIN | POLLERR | POLLHUP)))
        return;
    std::vector<std::uint8_t> bytes;
    if (!m_line.receive(bytes)) {
        // No slave side is open: wait instead of spinning on the error, briefly, so that a
        // device that talks is heard within a millisecond or two of the port's open, as a
        // real one is.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return;
    }
    for (const std::uint8_t byte : bytes)
        m_incoming.push_back({byte, m_receiveLine.carry(arrival)});
}

} // namespace programmer::emulator
