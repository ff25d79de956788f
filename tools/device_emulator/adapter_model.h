#pragma once

#include "line_clock.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <vector>

namespace programmer::emulator {

struct AdapterSettings {
    bool paced = false;
    std::chrono::milliseconds latency{0};    // 0: no latency timer
    std::chrono::milliseconds jitter{0};     // each release up to this much later
    std::chrono::milliseconds turnaround{0}; // the device's pause before each answer
    std::chrono::milliseconds spacing{0};    // the least time between two bytes sent
};

// The way from the device to the host as an outgoing queue with release times. The device
// pauses for its turnaround, then sends each byte at the line rate; a slow device sends no
// byte sooner than its spacing after the one before, whatever that one belonged to. A USB
// serial adapter holds what it got until the next tick of its free-running latency timer, or
// until 62 bytes are waiting (one full USB packet), and hands them on together; some
// adapters add a random delay to each release. Bytes keep their order.
class AdapterModel {
public:
    static constexpr std::size_t kPacketBytes = 62;

    // `start` is the moment the latency timer starts to run.
    AdapterModel(const AdapterSettings& settings, Time start);

    // Queues the device's answer to a byte that was received in full at `receivedAt`, begun
    // `delay` after the turnaround, with a pause of `pause` before byte `pauseAt` (0: none).
    void answer(const std::vector<std::uint8_t>& bytes, Time receivedAt,
                std::chrono::nanoseconds delay = {}, std::size_t pauseAt = 0,
                std::chrono::nanoseconds pause = {});
    // Queues bytes that the device sends on its own, ready at `ready`.
    void send(const std::vector<std::uint8_t>& bytes, Time ready);

    // When the next bytes are released; nothing when the queue is empty.
    std::optional<Time> nextRelease() const;
    // Takes the bytes released by `now`, in order.
    std::vector<std::uint8_t> takeReleased(Time now);

    std::size_t queued() const { return m_queue.size(); }
    // When the last byte queued so far has been carried in full.
    Time lastArrival() const { return m_lastArrival; }

private:
    struct Queued {
        std::uint8_t byte;
        Time arrival; // when the adapter has it from the line
    };
    struct Release {
        Time time;
        std::size_t count;
    };

    std::optional<Release> plannedRelease() const;
    Time nextTick(Time after) const;
    void drawJitter();

    AdapterSettings m_settings;
    Time m_start;
    LineClock m_line;
    std::deque<Queued> m_queue;
    Time m_lastArrival = Time::min(); // long before any byte: nothing was sent yet
    Time m_lastRelease{};
    std::chrono::nanoseconds m_jitter{0}; // the delay of the next release, drawn in advance
    std::mt19937_64 m_random;
};

} // namespace programmer::emulator
