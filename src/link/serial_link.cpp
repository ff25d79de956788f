#include "link/serial_link.h"

#include "link/ports.h"
#include "link/serial_port.h"
#include "link/traffic.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cmath>

namespace programmer::link {

LinkError::LinkError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), m_kind(kind) {}

QString LinkError::message() const {
    return QString::fromStdString(what());
}

SerialLink::SerialLink() : m_port(std::make_unique<SerialPort>()) {}

SerialLink::~SerialLink() = default;

QString SerialLink::portName() const {
    return m_name;
}

QString SerialLink::portPath() const {
    return link::portPath(m_name);
}

void SerialLink::setPortName(const QString& name) {
    if (name == m_name)
        return;
    m_name = name;
    if (isOpen()) {
        close();
        open();
    }
}

void SerialLink::open() {
    if (isOpen())
        return;
    m_port->open(portPath());
    m_openedAt.start();
    // Whatever was on the line before is unknown: what the system holds is drained by the
    // first command, and what is still on its way is found by the step check before it.
    m_heardAt = -protocol::kQuietGuard;
    m_inStep = false;
    const QString refused = m_port->requestLowLatency();
    m_lowLatency = refused.isEmpty();
    if (m_tap)
        m_tap->note(elapsedMs(),
                    QStringLiteral("порт %1 открыт; малая задержка: %2")
                        .arg(portPath(), m_lowLatency ? QStringLiteral("включена")
                                                      : QStringLiteral("нет (%1)").arg(refused)));
}

void SerialLink::close() {
    if (m_port->isOpen()) {
        m_port->close();
        if (m_tap)
            m_tap->note(elapsedMs(), QStringLiteral("порт %1 закрыт").arg(portPath()));
    }
}

bool SerialLink::isOpen() const {
    return m_port->isOpen();
}

void SerialLink::requireOpen() const {
    if (!m_port->isOpen())
        throw LinkError(LinkError::Kind::Port, QStringLiteral("Порт %1 не открыт").arg(portPath()));
}

double SerialLink::elapsedMs() const {
    return m_openedAt.isValid() ? double(m_openedAt.nsecsElapsed()) / 1e6 : 0.0;
}

void SerialLink::tapBytes(Direction direction, const QByteArray& bytes) {
    if (m_tap && !bytes.isEmpty())
        m_tap->bytes(elapsedMs(), direction, bytes);
}

void SerialLink::throwIfStopped() {
    if (!m_stop || !m_stop->load())
        return;
    // Nothing more goes out, and what comes in later belongs to no command of ours.
    m_port->dropOutput();
    loseStep();
    if (m_tap)
        m_tap->note(elapsedMs(), QStringLiteral("обмен прерван"));
    throw LinkError(LinkError::Kind::Interrupted,
                    QStringLiteral("Порт %1: обмен прерван").arg(portPath()));
}

void SerialLink::heard(const QByteArray& bytes) {
    if (!bytes.isEmpty())
        m_heardAt = elapsedMs();
}

// An answer was given up, cut short or overrun: the rest of it may still come, after any
// pause.
void SerialLink::loseStep() {
    m_inStep = false;
}

// Waits for input until the deadline, in slices short enough to see the stop flag; with
// the deadline passed, only takes in what the system holds. True when input came.
bool SerialLink::waitForInput(const QDeadlineTimer& deadline) {
    qint64 wait = deadline.remainingTime();
    if (m_stop)
        wait = std::min<qint64>(wait, protocol::kStopPoll);
    return m_port->waitForInput(int(wait));
}

void SerialLink::write(const QByteArray& bytes) {
    requireOpen();
    throwIfStopped();
    tapBytes(Direction::ToDevice, bytes);
    m_port->write(bytes);
    const QDeadlineTimer deadline(protocol::writeWait(int(bytes.size())));
    while (m_port->bytesToWrite() > 0) {
        throwIfStopped();
        if (deadline.hasExpired()) {
            // The device cannot take them (a stalled adapter): what would leave later
            // would arrive in the middle of some later exchange.
            const qint64 queued = m_port->bytesToWrite();
            m_port->dropOutput();
            loseStep();
            throw LinkError(LinkError::Kind::Port,
                            QStringLiteral("Порт %1: %2 байт не ушли за отведённое время")
                                .arg(portPath())
                                .arg(queued));
        }
        qint64 wait = deadline.remainingTime();
        if (m_stop)
            wait = std::min<qint64>(wait, protocol::kStopPoll);
        m_port->waitForBytesWritten(int(wait));
    }
}

QByteArray SerialLink::read(int count) {
    return read(count, protocol::readWait(count));
}

QByteArray SerialLink::read(int count, int waitMs) {
    requireOpen();
    const QByteArray bytes = receive(count, QDeadlineTimer(waitMs));
    if (bytes.size() < count)
        loseStep();
    return bytes;
}

// Up to `count` bytes by the deadline; the deadline holds however much the device sends.
// waitForReadyRead returns after the first chunk, so the loop runs until the count or the
// deadline, and once past the deadline takes in what the system already holds; running
// out of time is not a failure.
QByteArray SerialLink::receive(int count, const QDeadlineTimer& deadline) {
    QByteArray bytes;
    for (bool last = false;;) {
        throwIfStopped();
        const QByteArray chunk = m_port->read(count - bytes.size());
        tapBytes(Direction::FromDevice, chunk);
        heard(chunk);
        bytes += chunk;
        if (bytes.size() >= count || last)
            break;
        last = deadline.hasExpired();
        waitForInput(deadline);
    }
    return bytes;
}

bool SerialLink::purge() {
    requireOpen();
    // Only the receiving side: what write() handed over is a whole command that the device
    // must see. Flushing the sending side too would drop a command's last bytes still on
    // their way (the final "N" of an image write followed at once by a read). What arrives
    // is fetched, so that a trace shows what was dropped.
    const QDeadlineTimer limit(protocol::kQuietLimit);
    while (true) {
        throwIfStopped();
        waitForInput(QDeadlineTimer(0)); // what the system holds already
        const QByteArray drained = m_port->readAll();
        tapBytes(Direction::Discarded, drained);
        heard(drained);
        const double quietFor = elapsedMs() - m_heardAt;
        if (quietFor >= protocol::kQuietGuard)
            return true;
        if (limit.hasExpired())
            return false;
        const QDeadlineTimer quietAt(qint64(std::ceil(protocol::kQuietGuard - quietFor)));
        waitForInput(std::min(quietAt, limit));
    }
}

bool SerialLink::answerEnded() {
    requireOpen();
    const double quietFor = elapsedMs() - m_heardAt;
    const qint64 left = qint64(std::ceil(std::max(0.0, protocol::kQuietGuard - quietFor)));
    if (receive(1, QDeadlineTimer(left)).isEmpty()) {
        m_inStep = true;
        return true;
    }
    loseStep();
    return false;
}

} // namespace programmer::link
