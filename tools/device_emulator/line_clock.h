#pragma once

#include "link/protocol.h"

#include <algorithm>
#include <chrono>

namespace programmer::emulator {

using Clock = std::chrono::steady_clock;
using Time = Clock::time_point;

// One direction of the serial line. Paced, it runs at 9600 baud, where a byte takes
// 1.0417 ms: a byte starts when the line is free, but not before it is ready, and has been
// carried in full one byte time later. The clock runs on ideal times, so a late wake-up of
// the emulator does not pile up. Unpaced, a byte is carried the moment it is ready.
class LineClock {
public:
    static constexpr std::chrono::nanoseconds kByteTime{
        (1'000'000'000LL * link::protocol::kBitsPerByte + link::protocol::kBaudRate / 2) /
        link::protocol::kBaudRate};

    explicit LineClock(bool paced) : m_paced(paced) {}

    // When a byte that is ready at `ready` has been carried in full.
    Time carry(Time ready) {
        if (!m_paced)
            return ready;
        m_free = std::max(m_free, ready) + kByteTime;
        return m_free;
    }

private:
    bool m_paced;
    Time m_free{};
};

} // namespace programmer::emulator
