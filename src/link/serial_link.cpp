#include "link/serial_link.h"

#include "file/system_error.h"
#include "link/platform.h"
#include "link/ports.h"
#include "link/traffic.h"

#include <QDeadlineTimer>
#include <QSerialPort>

#include <cerrno>
#include <algorithm>
#include <cmath>

namespace programmer::link {
namespace {

QString busyReason(const QString& path) {
    return QStringLiteral("порт %1 занят другой программой").arg(path);
}

} // namespace

LinkError::LinkError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), m_kind(kind) {}

QString LinkError::message() const {
    return QString::fromStdString(what());
}

QString openFailureReason(const QString& path, int error, const QString& systemText) {
    switch (QSerialPort::SerialPortError(error)) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("нет такого порта (%1)").arg(path);
    case QSerialPort::PermissionError: {
        // QSerialPort says "permission" both for a device the user may not open and for
        // one that another program holds locked; the device's own rights tell which.
        const QString access = platform::accessProblem(path);
        return access.isEmpty() ? busyReason(path) : access;
    }
    case QSerialPort::OpenError:
        return QStringLiteral("порт %1 уже открыт").arg(path);
    default:
        return QStringLiteral("%1: %2").arg(path, systemText);
    }
}

SerialLink::SerialLink() : m_port(std::make_unique<QSerialPort>()) {
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
}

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
    m_port->setPortName(m_name);
    // QSerialPort takes the port for exclusive use itself: a lock file, and TIOCEXCL (which
    // does not keep out a second opener running as root; the lock file does).
    if (!m_port->open(QIODevice::ReadWrite)) {
        // The system's cause of the failed open, in the operator's language.
        const int cause = errno;
        const QString reason = openFailureReason(
            portPath(), m_port->error(),
            cause ? QString::fromStdString(file::systemErrorText(cause)) : m_port->errorString());
        m_port->clearError();
        throw LinkError(LinkError::Kind::Open,
                        QStringLiteral("Не удалось открыть порт: %1").arg(reason));
    }
    // A pseudo-terminal refuses the modem-line calls ("unsupported operation"); the lines
    // stay low either way, so the refusal is not a failure. An open can also succeed and
    // still leave an error recorded.
    m_port->setDataTerminalReady(false);
    m_port->setRequestToSend(false);
    m_port->clearError();
    // Programs that mark a port they hold with an advisory lock (terminal programs,
    // pySerial's exclusive mode) are respected, and see ours as busy while it is open.
    if (!platform::lockExclusive(int(m_port->handle()))) {
        m_port->close();
        m_port->clearError();
        throw LinkError(LinkError::Kind::Open,
                        QStringLiteral("Не удалось открыть порт: %1").arg(busyReason(portPath())));
    }
    m_openedAt.start();
    // Whatever was on the line before is unknown: the first command waits for it to settle.
    m_heardAt = 0;
    m_guardMs = protocol::kSettleGuard;
    const QString refused = platform::requestLowLatency(int(m_port->handle()));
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
    m_port->clearError();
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

// A port failure names the port's full path. A line that has gone (the adapter unplugged,
// the other end hung up) is said so in plain words: the system's own text is then often a
// leftover of an earlier call ("Inappropriate ioctl for device") that would mislead.
void SerialLink::fail() {
    const bool gone = platform::lineGone(int(m_port->handle()), portPath());
    const QString message =
        gone ? QStringLiteral("Порт %1: устройство отключено").arg(portPath())
             : QStringLiteral("Ошибка порта %1: %2").arg(portPath(), m_port->errorString());
    m_port->clearError();
    throw LinkError(gone ? LinkError::Kind::Disconnected : LinkError::Kind::Port, message);
}

// A timeout is part of normal use and is forgotten; any other recorded error is a failure
// of the port.
void SerialLink::failIfError() {
    switch (m_port->error()) {
    case QSerialPort::NoError:
        return;
    case QSerialPort::TimeoutError:
        m_port->clearError();
        return;
    default:
        fail();
    }
}

void SerialLink::throwIfStopped() {
    if (!m_stop || !m_stop->load())
        return;
    // Nothing more goes out, and what comes in later belongs to no command of ours.
    m_port->clear(QSerialPort::Output);
    m_port->clearError();
    unsettle();
    if (m_tap)
        m_tap->note(elapsedMs(), QStringLiteral("обмен прерван"));
    throw LinkError(LinkError::Kind::Interrupted,
                    QStringLiteral("Порт %1: обмен прерван").arg(portPath()));
}

void SerialLink::heard(const QByteArray& bytes) {
    if (!bytes.isEmpty())
        m_heardAt = elapsedMs();
}

// An answer was given up or cut short: the rest of it may still come.
void SerialLink::unsettle() {
    m_heardAt = elapsedMs();
    m_guardMs = protocol::kSettleGuard;
}

// Waits for input until the deadline, in slices short enough to see the stop flag; with
// the deadline passed, only takes in what the system holds. True when input came.
bool SerialLink::waitForInput(const QDeadlineTimer& deadline) {
    qint64 wait = deadline.remainingTime();
    if (m_stop)
        wait = std::min<qint64>(wait, protocol::kStopPoll);
    if (m_port->waitForReadyRead(int(wait)))
        return true;
    failIfError();
    return false;
}

void SerialLink::write(const QByteArray& bytes) {
    requireOpen();
    throwIfStopped();
    tapBytes(Direction::ToDevice, bytes);
    if (m_port->write(bytes) != bytes.size())
        fail();
    const QDeadlineTimer deadline(protocol::writeWait(int(bytes.size())));
    while (m_port->bytesToWrite() > 0) {
        throwIfStopped();
        if (deadline.hasExpired()) {
            // The device cannot take them (a stalled adapter): what would leave later
            // would arrive in the middle of some later exchange.
            const qint64 queued = m_port->bytesToWrite();
            m_port->clear(QSerialPort::Output);
            m_port->clearError();
            throw LinkError(LinkError::Kind::Port,
                            QStringLiteral("Порт %1: %2 байт не ушли за отведённое время")
                                .arg(portPath())
                                .arg(queued));
        }
        qint64 wait = deadline.remainingTime();
        if (m_stop)
            wait = std::min<qint64>(wait, protocol::kStopPoll);
        if (!m_port->waitForBytesWritten(int(wait)))
            failIfError();
    }
    failIfError();
}

QByteArray SerialLink::read(int count) {
    return read(count, protocol::readWait(count));
}

QByteArray SerialLink::read(int count, int waitMs) {
    requireOpen();
    const QByteArray bytes = receive(count, QDeadlineTimer(waitMs));
    if (bytes.size() < count)
        unsettle();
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
        if (m_port->bytesAvailable() > 0) {
            const QByteArray chunk = m_port->read(count - bytes.size());
            tapBytes(Direction::FromDevice, chunk);
            heard(chunk);
            bytes += chunk;
        }
        if (bytes.size() >= count || last)
            break;
        last = deadline.hasExpired();
        waitForInput(deadline);
    }
    failIfError();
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
        if (m_port->bytesAvailable() > 0) {
            const QByteArray drained = m_port->readAll();
            tapBytes(Direction::Discarded, drained);
            heard(drained);
        }
        const double quietFor = elapsedMs() - m_heardAt;
        if (quietFor >= m_guardMs) {
            m_guardMs = protocol::kQuietGuard;
            return true;
        }
        if (limit.hasExpired())
            return false;
        const QDeadlineTimer quietAt(qint64(std::ceil(m_guardMs - quietFor)));
        waitForInput(std::min(quietAt, limit));
    }
}

bool SerialLink::answerEnded() {
    requireOpen();
    const double quietFor = elapsedMs() - m_heardAt;
    const qint64 left = qint64(std::ceil(std::max(0.0, protocol::kQuietGuard - quietFor)));
    if (receive(1, QDeadlineTimer(left)).isEmpty())
        return true;
    unsettle();
    return false;
}

} // namespace programmer::link
