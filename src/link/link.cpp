#include "link/link.h"

#include "link/words.h"

#include <algorithm>
#include <cmath>

namespace programmer::link {

// A point in time that a wait must not pass, with the time left to it in whole milliseconds.
class Deadline {
public:
    using Clock = std::chrono::steady_clock;
    Deadline(const SteadyNow& now, long long ms)
        : m_now(now), m_at(now() + std::chrono::milliseconds(ms)) {}
    bool hasExpired() const { return m_now() >= m_at; }
    // Rounded up, so that a wait for the time left does not end just short of the deadline.
    long long remainingMs() const {
        const auto left = m_at - m_now();
        if (left <= Clock::duration::zero())
            return 0;
        return std::chrono::ceil<std::chrono::milliseconds>(left).count();
    }

private:
    const SteadyNow& m_now;
    Clock::time_point m_at;
};

LinkError::LinkError(Kind kind, const std::string& message)
    : std::runtime_error(message), m_kind(kind) {}

LinkError openError(const std::string& reason) {
    return LinkError(LinkError::Kind::Open, words::openFailed(reason));
}

LinkError portError(const std::string& path, bool gone, const std::string& systemText) {
    if (gone)
        return LinkError(LinkError::Kind::Disconnected, words::portGone(path));
    return LinkError(LinkError::Kind::Port, words::portFailed(path, systemText));
}

Link::Link(std::unique_ptr<Port> port, SteadyNow now)
    : m_port(std::move(port)),
      m_now(now ? std::move(now) : SteadyNow(&std::chrono::steady_clock::now)) {}

Link::~Link() = default;

void Link::setPath(const std::string& path) {
    if (path == m_path)
        return;
    m_path = path;
    if (isOpen()) {
        close();
        open();
    }
}

void Link::open() {
    if (isOpen())
        return;
    m_port->open(m_path);
    m_openedAt = m_now();
    // Whatever was on the line before is unknown: what the system holds is drained by the
    // first command, and what is still on its way is found by the step check before it.
    m_heardAt = -protocol::kQuietGuard;
    m_heardAny = false;
    m_wroteSinceHeard = false;
    forgetSpacing();
    m_owed = 0;
    m_quietProven = false;
    m_inStep = false;
    const std::string refused = m_port->requestLowLatency();
    m_lowLatency = refused.empty();
    if (m_tap)
        m_tap->note(elapsedMs(), words::portOpened(m_path, refused, m_lowLatency));
}

void Link::close() {
    if (m_port->isOpen()) {
        m_port->close();
        if (m_tap)
            m_tap->note(elapsedMs(), words::portClosed(m_path));
    }
}

bool Link::isOpen() const {
    return m_port->isOpen();
}

void Link::requireOpen() const {
    if (!m_port->isOpen())
        throw LinkError(LinkError::Kind::Port, words::portNotOpen(m_path));
}

double Link::elapsedMs() const {
    if (m_openedAt == std::chrono::steady_clock::time_point{})
        return 0.0;
    return std::chrono::duration<double, std::milli>(m_now() - m_openedAt).count();
}

void Link::tapBytes(Direction direction, const Bytes& bytes) {
    if (m_tap && !bytes.empty())
        m_tap->bytes(elapsedMs(), direction, bytes);
}

void Link::throwIfStopped() {
    if (!m_stop || !m_stop->load())
        return;
    // Nothing more goes out, and what comes in later belongs to no command of ours.
    m_port->dropOutput();
    loseStep();
    if (m_tap)
        m_tap->note(elapsedMs(), words::kExchangeInterrupted);
    throw LinkError(LinkError::Kind::Interrupted, words::exchangeInterrupted(m_path));
}

// Bytes closer together than this came in one chunk of the system's: their gap says nothing
// of the device's pace.
constexpr double kSameChunkMs = 0.5;

// Keeps the gap to the byte heard before when both belong together: no write went out
// between them, or the link was out of step, so that the bytes before a probe's answer may
// be the rest of an earlier answer (the device's pace, not its turnaround).
void Link::heard(const Bytes& bytes) {
    if (bytes.empty())
        return;
    const double now = elapsedMs();
    const double gap = now - m_heardAt;
    if (m_heardAny && (!m_wroteSinceHeard || !m_inStep) && gap >= kSameChunkMs &&
        gap <= protocol::kByteGapWait) {
        m_gaps[m_nextGap] = gap;
        m_nextGap = (m_nextGap + 1) % m_gaps.size();
        m_gapCount = std::min(m_gapCount + 1, m_gaps.size());
    }
    m_heardAt = now;
    m_heardAny = true;
    m_wroteSinceHeard = false;
    m_quietProven = false;
}

double Link::spacing() const {
    return *std::max_element(m_gaps.begin(), m_gaps.end());
}

void Link::forgetSpacing() {
    m_gaps.fill(0.0);
    m_gapCount = 0;
}

double Link::quietGuard() const {
    return protocol::quietGuardFor(spacing(), m_gapCount == m_gaps.size());
}

// An answer was given up, cut short or overrun: the rest of it may still come, after any
// pause.
void Link::loseStep() {
    m_inStep = false;
    m_quietProven = false;
}

// Waits for input until the deadline, in slices short enough to see the stop flag; with
// the deadline passed, only takes in what the system holds. True when input came.
bool Link::waitForInput(const Deadline& deadline) {
    long long wait = deadline.remainingMs();
    if (m_stop)
        wait = std::min<long long>(wait, protocol::kStopPoll);
    return m_port->waitForInput(int(wait));
}

void Link::write(const Bytes& bytes) {
    requireOpen();
    throwIfStopped();
    tapBytes(Direction::ToDevice, bytes);
    m_port->write(bytes);
    m_wroteSinceHeard = true;
    m_quietProven = false;
    const Deadline deadline(m_now, protocol::writeWait(int(bytes.size())));
    while (m_port->bytesToWrite() > 0) {
        throwIfStopped();
        if (deadline.hasExpired()) {
            // The device cannot take them (a stalled adapter): what would leave later
            // would arrive in the middle of some later exchange.
            const std::size_t queued = m_port->bytesToWrite();
            m_port->dropOutput();
            loseStep();
            throw LinkError(LinkError::Kind::Port, words::notSent(m_path, queued));
        }
        long long wait = deadline.remainingMs();
        if (m_stop)
            wait = std::min<long long>(wait, protocol::kStopPoll);
        m_port->waitForBytesWritten(int(wait));
    }
}

Bytes Link::read(int count) {
    return read(count, protocol::readWait(count));
}

Bytes Link::read(int count, int waitMs) {
    requireOpen();
    const Bytes bytes = receive(count, Deadline(m_now, waitMs));
    if (int(bytes.size()) < count)
        loseStep();
    return bytes;
}

// Up to `count` bytes by the deadline; the deadline holds however much the device sends.
// A wait for input returns after the first chunk, so the loop runs until the count or the
// deadline, and once past the deadline takes in what the system already holds; running
// out of time is not a failure.
Bytes Link::receive(int count, const Deadline& deadline) {
    Bytes bytes;
    for (bool last = false;;) {
        throwIfStopped();
        const Bytes chunk = m_port->read(std::size_t(count) - bytes.size());
        tapBytes(Direction::FromDevice, chunk);
        heard(chunk);
        bytes += chunk;
        if (int(bytes.size()) >= count || last)
            break;
        last = deadline.hasExpired();
        waitForInput(deadline);
    }
    return bytes;
}

bool Link::purge(double floorGuardMs, double sinceMs) {
    requireOpen();
    // Only the receiving side: what write() handed over is a whole command that the device
    // must see. Flushing the sending side too would drop a command's last bytes still on
    // their way (the final "N" of an image write followed at once by a read). What arrives
    // is fetched, so that a trace shows what was dropped.
    const double startedAt = sinceMs >= 0 ? sinceMs : elapsedMs();
    m_drained = 0;
    m_purgeMs = 0;
    while (true) {
        throwIfStopped();
        // The time is taken before the line is looked at: a byte that came while the program
        // was not running is found by the look, so the quiet below is quiet the line kept.
        const double lookedAt = elapsedMs();
        m_port->waitForInput(0); // what the system holds already
        const Bytes drained = m_port->readAll();
        tapBytes(Direction::Discarded, drained);
        heard(drained);
        m_drained += drained.size();
        const double guard = std::max(quietGuard(), floorGuardMs);
        const double quietFor = lookedAt - m_heardAt;
        if (drained.empty() && (quietFor >= guard || m_quietProven)) {
            // A quiet line may be a pause inside what is owed: the rest is still owed.
            m_owed -= std::min(m_owed, m_drained);
            m_quietProven = true;
            return true;
        }
        const double now = elapsedMs();
        m_purgeMs = now - startedAt;
        // Bytes the device owes come at its own pace, however long that takes; past them, the
        // line has a limit of time and of bytes.
        const bool owing = m_drained < m_owed;
        const double left = startedAt + protocol::kQuietLimit - now;
        if (!owing && (left <= 0 || m_drained > m_owed + std::size_t(protocol::kMostDrained))) {
            m_owed = 0;
            return false;
        }
        const double wait = std::max(guard - (now - m_heardAt), 1.0);
        waitForInput(Deadline(m_now, (long long)std::ceil(owing ? wait : std::min(wait, left))));
    }
}

Bytes Link::takeWaiting() {
    requireOpen();
    throwIfStopped();
    // What the port holds already, without asking the system: this runs before every byte
    // of a write, and a byte still on its way is found by the next echo's check anyway.
    const Bytes bytes = m_port->readAll();
    tapBytes(Direction::FromDevice, bytes);
    heard(bytes);
    return bytes;
}

Bytes Link::takeArrived() {
    requireOpen();
    throwIfStopped();
    m_port->waitForInput(0);
    return takeWaiting();
}

bool Link::answerEnded() {
    return answerEnded(quietGuard());
}

bool Link::answerEnded(double guardMs) {
    requireOpen();
    const double quietFor = elapsedMs() - m_heardAt;
    const long long left = (long long)std::ceil(std::max(0.0, guardMs - quietFor));
    if (receive(1, Deadline(m_now, left)).empty()) {
        m_owed = 0;
        m_inStep = true;
        m_quietProven = true;
        return true;
    }
    loseStep();
    return false;
}

} // namespace programmer::link
