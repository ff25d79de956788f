#pragma once

#include "link/port.h"
#include "link/protocol.h"
#include "link/traffic.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// POSIX declares a function ::link (<unistd.h>), so the layer's namespace cannot be a
// global "link"; every layer lives under programmer:: for the same scheme.
namespace programmer::link {

class Deadline;

// The clock that every wait of a link is measured on: steady time, or a test's own clock
// that moves only as its scripted port waits.
using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

// A failure of the port itself. A timeout is never a LinkError. The message (what(), UTF-8)
// names the port.
class LinkError : public std::runtime_error {
public:
    enum class Kind {
        Open,         // the port could not be opened or set up
        Disconnected, // the device or its adapter went away while in use
        Port,         // any other failure of the port while in use
        Interrupted,  // the stop flag was raised (the command-line tool got a signal)
    };
    LinkError(Kind kind, const std::string& message);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// The errors every port throws, with the same words on every system and in the browser.
// "Не удалось открыть порт: <reason>".
LinkError openError(const std::string& reason);
// The port at `path` failed while in use: `gone` when the device or its adapter went away
// (then the system's text is left out: it is often a leftover of an earlier call),
// otherwise the system's text.
LinkError portError(const std::string& path, bool gone, const std::string& systemText);

// Blocking link to the device over a Port: every wait is bounded, and the waits are those of
// protocol.h. Plain C++, so that the window, the command-line tool and the page in the
// browser run the same commands with the same guards. One link is used by one thread at a
// time.
class Link {
public:
    explicit Link(std::unique_ptr<Port> port, SteadyNow now = {});
    virtual ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // The port that open() opens, as messages show it ("/dev/ttyUSB0", "COM5"). Changing it
    // while open closes the port and opens the new one (throws LinkError when that fails;
    // the port is then closed). Setting the same path again changes nothing.
    const std::string& path() const { return m_path; }
    void setPath(const std::string& path);

    void open();  // throws LinkError; the port stays closed on failure
    void close(); // does nothing when closed
    bool isOpen() const;
    // Milliseconds since the port was opened, on the link's clock.
    double elapsedMs() const;
    // Whether the driver granted low latency at the last open.
    bool lowLatency() const { return m_lowLatency; }
    // How long the port may hold a received byte unseen beyond an adapter's (Port::heldMs).
    double heldMs() const { return m_port->heldMs(); }

    // Every byte in and out goes to `tap` as well (not owned; nullptr: none).
    void setTap(TrafficTap* tap) { m_tap = tap; }
    TrafficTap* tap() const { return m_tap; }
    // Every read, write and wait looks at `flag` (not owned; nullptr: none) and, once it is
    // set, stops at the next byte with LinkError::Kind::Interrupted; nothing more is sent.
    void setStopFlag(const std::atomic<bool>* flag) { m_stop = flag; }

    // Sends the bytes; they must have left within protocol::writeWait. Bytes still queued
    // at that deadline are dropped and the write fails. Throws LinkError on port failure.
    void write(const Bytes& bytes);
    // Returns up to `count` bytes: waits until they have arrived or `waitMs` (by default
    // protocol::readWait(count)) has passed; the deadline holds however much the device
    // sends. Throws LinkError on port failure only.
    Bytes read(int count);
    Bytes read(int count, int waitMs);
    // Drains the input until the line has been quiet for quietGuard() (or `floorGuardMs`,
    // when longer) since the last byte heard, showing the drained bytes to the tap as
    // discarded. False when the line has not gone quiet within protocol::kQuietLimit of
    // `sinceMs` (by default the purge's own start; a command passes its own start, so that
    // all its drains share the limit) or has sent more than protocol::kMostDrained bytes:
    // the device sends without being asked. Bytes the device owes (owe()) are taken at its
    // own pace on top of both. Bytes already written are never dropped: each
    // write is a whole command that the device must see. drained() then tells how many
    // bytes it took.
    bool purge(double floorGuardMs = 0, double sinceMs = -1);
    std::size_t drained() const { return m_drained; }
    // How long the last purge went on, in ms, counted from its `sinceMs`.
    double purgeMs() const { return m_purgeMs; }
    // After the last expected byte of an answer: true when no further byte arrives before
    // the line has been quiet for quietGuard(); the link is then in step. A byte that does
    // arrive is taken (the tap sees it) and the answer must be refused.
    bool answerEnded();
    // The same with a guard of the caller's, for a line whose pace the caller has measured.
    bool answerEnded(double guardMs);
    // The bytes the port holds, received and not read yet, without waiting or asking the
    // system (the tap sees them as received).
    Bytes takeWaiting();
    // Every byte that has arrived by the moment of the call, the system's included, without
    // waiting (the tap sees them as received): what it returns came before anything sent
    // after it.
    Bytes takeArrived();

    // The device still owes `bytes` of an answer that was given up or interrupted: it sends
    // them, at its own pace, before it answers anything else. A purge takes that many on top
    // of what any line may send before it counts the line as talking unasked.
    void owe(std::size_t bytes) { m_owed += bytes; }
    std::size_t owed() const { return m_owed; }

    // The spacing of the bytes the line has shown lately, in ms: the longest of the latest
    // gaps between bytes that belonged together (one answer, one drain, or an answer and the
    // bytes drained just before it while the link was out of step); 0 until it has shown
    // any. See protocol::kSpacingSamples.
    double spacing() const;
    // Starts learning the spacing afresh (the line's pace is unknown again).
    void forgetSpacing();
    // How long the line must stay silent to count as quiet: protocol::quietGuardFor, with the
    // pace known once the line has shown protocol::kSpacingSamples gaps.
    double quietGuard() const;
    // Whether the device is known to have finished answering: its last answer was taken
    // whole and the line stayed quiet after it (answerEnded). False after an open and after
    // any answer given up, cut short or interrupted; see protocol::kStepAttempts.
    bool inStep() const { return m_inStep; }

private:
    void requireOpen() const;
    void tapBytes(Direction direction, const Bytes& bytes);
    Bytes receive(int count, const Deadline& deadline);
    bool waitForInput(const Deadline& deadline);
    void throwIfStopped();
    void heard(const Bytes& bytes);
    void loseStep();

    std::unique_ptr<Port> m_port;
    std::string m_path;
    TrafficTap* m_tap = nullptr;
    SteadyNow m_now;
    std::chrono::steady_clock::time_point m_openedAt{};
    bool m_lowLatency = false;
    const std::atomic<bool>* m_stop = nullptr;
    // When a byte was last heard, in ms since the open; the line is quiet once quietGuard()
    // has passed since then. Before the first byte it stands a guard before the open.
    double m_heardAt = -protocol::kQuietGuard;
    bool m_heardAny = false;        // m_heardAt is a byte's time
    bool m_wroteSinceHeard = false; // a write went out after the byte last heard
    // The latest gaps between bytes that belonged together, newest at m_nextGap - 1.
    std::array<double, protocol::kSpacingSamples> m_gaps{};
    std::size_t m_nextGap = 0;
    std::size_t m_gapCount = 0; // gaps kept, up to their number
    std::size_t m_drained = 0;
    std::size_t m_owed = 0; // bytes of answers given up that the device has not sent yet
    double m_purgeMs = 0;
    // The line was last found quiet (an answer's end, a drain) and nothing was written or
    // heard since: a drain then takes what is there and waits no more.
    bool m_quietProven = false;
    bool m_inStep = false;
};

} // namespace programmer::link
