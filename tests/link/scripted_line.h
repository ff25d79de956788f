#pragma once

// A serial line on a clock of its own, for the link's unit tests. The device emulator's
// protocol model answers every byte the link writes; its answers arrive when a line at 9600
// baud would bring them (turnaround, the byte time, a spacing between bytes, another
// sender's chatter), and the clock moves only while the link waits: straight to the next
// byte's arrival or to the end of the wait. Seconds of line time take microseconds. On a
// busy computer the clock also moves while the program is held up, and whatever the line
// brought meanwhile is found together at the next look.

#include "device_model.h"
#include "link/link.h"
#include "link/port.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace programmer::test {

struct LineTiming {
    double byteMs = 1.04;                 // one byte at 9600 baud, 8N1
    double turnaroundMs = 0;              // the device's pause before each answer
    double spacingMs = 0;                 // the least time between two bytes the device sends
    std::optional<double> chatterMs;      // another sender: one byte every so often, unasked
    std::optional<double> chatterFirstMs; // when its first byte goes out; chatterMs unless set
    // A busy computer: the program is held up to busyMs at random (seeded) after each wait,
    // after each read and before each write, while the line goes on.
    double busyMs = 0;
    unsigned busySeed = 1;
    // An adapter or a relay that holds each byte up to heldMs (at random, seeded) before the
    // program can see it; the bytes keep their order.
    double heldMs = 0;
    unsigned heldSeed = 1;
    // What the port says of its hold beyond an adapter's (Port::heldMs), as the browser's does.
    double portHeldMs = 0;
};

class ScriptedLine {
public:
    ScriptedLine(const emulator::Options& options, const emulator::Memory& memory,
                 const LineTiming& timing = {});

    // A link over this line, on its clock, not yet open.
    std::unique_ptr<link::Link> makeLink();

    double nowMs() const { return m_nowMs; }
    const LineTiming& timing() const { return m_timing; }
    // Every byte the link has written, in order.
    const std::string& written() const { return m_written; }
    const emulator::Memory& memory() const { return m_device.memory(); }
    // Bytes put on the line unasked, the first ready at `atMs`.
    void send(const link::Bytes& bytes, double atMs);

    // The port's side.
    bool waitForInput(int ms);
    link::Bytes take(std::size_t max);
    void write(const link::Bytes& bytes);

private:
    void queue(char byte, double readyMs);
    void chatterUntil(double ms);
    bool hasArrived() const;
    // The program is held: the clock moves on by a random share of busyMs.
    void holdUp();

    emulator::Options m_options;
    emulator::DeviceModel m_device;
    LineTiming m_timing;
    std::chrono::steady_clock::time_point m_origin;
    double m_nowMs = 0;
    double m_lastQueuedMs = -1e9;  // when the device's last byte arrives
    double m_lastVisibleMs = -1e9; // when the program may see it, after an adapter's hold
    double m_outgoingFreeMs = 0;   // when the line to the device is free again
    double m_nextChatterMs = 0;
    unsigned char m_chatterByte = 0;
    std::multimap<double, char> m_incoming; // by arrival time, in order of sending
    std::string m_written;
    std::minstd_rand m_busy;
    std::minstd_rand m_held;
};

} // namespace programmer::test
