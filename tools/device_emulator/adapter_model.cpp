#include "adapter_model.h"

#include <algorithm>

namespace programmer::emulator {

AdapterModel::AdapterModel(const AdapterSettings& settings, Time start)
    : m_settings(settings), m_start(start), m_line(settings.paced),
      m_random(std::random_device{}()) {
    drawJitter();
}

void AdapterModel::answer(const std::vector<std::uint8_t>& bytes, Time receivedAt,
                          std::chrono::nanoseconds delay, std::size_t pauseAt,
                          std::chrono::nanoseconds pause) {
    const Time ready = receivedAt + m_settings.turnaround + delay;
    if (pauseAt == 0 || pauseAt >= bytes.size()) {
        send(bytes, ready);
        return;
    }
    const auto split = bytes.begin() + std::ptrdiff_t(pauseAt);
    send({bytes.begin(), split}, ready);
    send({split, bytes.end()}, m_lastArrival + pause);
}

void AdapterModel::send(const std::vector<std::uint8_t>& bytes, Time ready) {
    for (const std::uint8_t byte : bytes) {
        m_lastArrival = std::max(m_lastArrival + m_settings.spacing, m_line.carry(ready));
        m_queue.push_back({byte, m_lastArrival});
    }
}

// The first tick of the latency timer after `after`.
Time AdapterModel::nextTick(Time after) const {
    const auto period = std::chrono::nanoseconds(m_settings.latency);
    if (period.count() == 0)
        return after;
    if (after < m_start)
        return m_start;
    return m_start + ((after - m_start) / period + 1) * period;
}

// The next release from what is queued now. Bytes queued later arrive no earlier than these,
// so they can only fill a packet sooner; the plan is therefore worked out afresh each time,
// while the jitter of the next release stays as drawn.
std::optional<AdapterModel::Release> AdapterModel::plannedRelease() const {
    if (m_queue.empty())
        return std::nullopt;
    const Time tick = nextTick(m_queue.front().arrival);
    const bool packets = m_settings.latency.count() > 0;
    std::size_t count = 0;
    Time base = tick;
    for (const Queued& queued : m_queue) {
        if (queued.arrival > tick)
            break;
        ++count;
        if (packets && count == kPacketBytes) {
            base = queued.arrival; // a full packet goes at once
            break;
        }
    }
    return Release{std::max(base + m_jitter, m_lastRelease), count};
}

std::optional<Time> AdapterModel::nextRelease() const {
    const auto release = plannedRelease();
    return release ? std::optional<Time>(release->time) : std::nullopt;
}

std::vector<std::uint8_t> AdapterModel::takeReleased(Time now) {
    std::vector<std::uint8_t> bytes;
    for (auto release = plannedRelease(); release && release->time <= now;
         release = plannedRelease()) {
        for (std::size_t k = 0; k < release->count; ++k) {
            bytes.push_back(m_queue.front().byte);
            m_queue.pop_front();
        }
        m_lastRelease = release->time;
        drawJitter();
    }
    return bytes;
}

void AdapterModel::drawJitter() {
    const auto range = std::chrono::nanoseconds(m_settings.jitter).count();
    m_jitter = std::chrono::nanoseconds(
        range > 0 ? std::uniform_int_distribution<long long>(0, range)(m_random) : 0);
}

} // namespace programmer::emulator
