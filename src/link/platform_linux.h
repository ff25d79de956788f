#pragma once

// What the Linux port (serial_port_linux.cpp, ports_linux.cpp) needs from the system
// beyond QSerialPort: POSIX and Linux calls, kept in one small unit. Where a call is not
// available it answers so.

#include <QString>

namespace programmer::link::platform {

// Asks the driver of the open port `fd` to hand received bytes over at once (Linux's
// ASYNC_LOW_LATENCY): an FTDI adapter then releases them after about 1 ms instead of its
// 16 ms latency timer. Returns an empty string when granted, else why not (a
// pseudo-terminal or a driver without the mode refuses; that is no error).
QString requestLowLatency(int fd);

// Whether the line of the open port `fd` (system path `path`) has gone: the adapter was
// unplugged or the other end hung up.
bool lineGone(int fd, const QString& path);

// Why the current user may not open the port at `path` for reading and writing, in plain
// words with the remedy (for a group-owned device: the group to join); empty when nothing
// stands in the way or the reason is not known.
QString accessProblem(const QString& path);

// Takes an exclusive advisory lock (flock) on the open port `fd`, kept until it is closed.
// False only when another open of the port holds such a lock already; where locks are not
// available the port is used without one.
bool lockExclusive(int fd);

} // namespace programmer::link::platform
