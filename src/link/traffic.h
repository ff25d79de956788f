#pragma once

#include "link/port.h"

#include <string>

namespace programmer::link {

// Which way a chunk of bytes went.
enum class Direction {
    ToDevice,   // written to the port
    FromDevice, // read from the port
    Discarded,  // received, then dropped by a purge
};

// Sees every byte that passes the link, for a trace of the line. Called on the thread that
// uses the link; `ms` counts from the moment the port was opened; texts are UTF-8.
class TrafficTap {
public:
    virtual ~TrafficTap() = default;
    virtual void bytes(double ms, Direction direction, const Bytes& chunk) = 0;
    // A remark on the line itself (the port opened, low latency granted or not).
    virtual void note(double ms, const std::string& text) = 0;
};

} // namespace programmer::link
