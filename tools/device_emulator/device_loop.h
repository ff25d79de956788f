#pragma once

#include "adapter_model.h"
#include "device_files.h"
#include "device_model.h"
#include "line_clock.h"
#include "options.h"
#include "pty_line.h"

#include <csignal>
#include <cstdint>
#include <deque>
#include <optional>

namespace programmer::emulator {

// The emulator's one poll loop. Received bytes are handled when they have had their time on
// the line; the answers, and the bytes of another sender on the line, go through the
// adapter model and out when it releases them. The loop sleeps until the next of these
// moments or until the line has something to say, and never blocks anywhere else, so a stop
// request is seen at once.
class DeviceLoop {
public:
    DeviceLoop(const Options& options, DeviceModel& device, PtyLine& line, ByteLog& log,
               Time start);

    // Runs until `stop` is set or the line is hung up on purpose; returns the exit status.
    // `waitMask` is the signal mask while waiting: the stop signals are blocked everywhere
    // else, so one that comes in between is never lost.
    int run(const volatile std::sig_atomic_t& stop, const sigset_t& waitMask);

private:
    struct Incoming {
        std::uint8_t byte;
        Time due; // received in full
    };

    void handleDueBytes(Time now);
    void handleByte(const Incoming& incoming);
    void release(Time now);
    void feedFlood(Time now);
    void chatter(Time now);
    void abandonQuietWrite(Time now);
    std::optional<Time> nextEvent() const;
    void wait(std::optional<Time> until, const sigset_t& waitMask);
    void handleReady(short events, Time arrival);
    bool closeIfHungUp();

    const Options& m_options;
    DeviceModel& m_device;
    PtyLine& m_line;
    ByteLog& m_log;
    LineClock m_receiveLine;
    AdapterModel m_adapter;
    std::deque<Incoming> m_incoming;
    Time m_lastByte;
    long m_received = 0;
    bool m_hangingUp = false;
    std::optional<Time> m_nextChatter; // when the other sender on the line sends next
    std::uint8_t m_chatterByte = 0;
};

} // namespace programmer::emulator
