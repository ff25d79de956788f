#include "link/serial_link.h"

#include "file/system_error.h"
#include "link/platform.h"
#include "link/ports.h"
#include "link/traffic.h"

#include <QDeadlineTimer>
#include <QSerialPort>

#include <cerrno>

namespace programmer::link {
namespace {

// A purge drains what has arrived for at most this long before it drops the rest unseen;
// a device that never stops sending cannot hold it.
constexpr int kPurgeDrainMs = 5;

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
        return access.isEmpty() ? QStringLiteral("порт %1 занят другой программой").arg(path)
                                : access;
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
    m_openedAt.start();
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

void SerialLink::write(const QByteArray& bytes) {
    requireOpen();
    tapBytes(Direction::ToDevice, bytes);
    if (m_port->write(bytes) != bytes.size())
        fail();
    const QDeadlineTimer deadline(protocol::writeWait(int(bytes.size())));
    while (m_port->bytesToWrite() > 0) {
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
        if (!m_port->waitForBytesWritten(int(deadline.remainingTime())))
            failIfError();
    }
    failIfError();
}

QByteArray SerialLink::read(int count) {
    return read(count, protocol::readWait(count));
}

QByteArray SerialLink::read(int count, int waitMs) {
    requireOpen();
    QByteArray bytes;
    const QDeadlineTimer deadline(waitMs);
    // waitForReadyRead returns after the first chunk, so loop until the count or the
    // deadline, which every pass checks; running out of time is not a failure.
    while (true) {
        if (m_port->bytesAvailable() > 0) {
            const QByteArray chunk = m_port->read(count - bytes.size());
            tapBytes(Direction::FromDevice, chunk);
            bytes += chunk;
        }
        if (bytes.size() >= count || deadline.hasExpired())
            break;
        if (!m_port->waitForReadyRead(int(deadline.remainingTime())))
            failIfError();
    }
    failIfError();
    return bytes;
}

void SerialLink::purge() {
    requireOpen();
    // Only the receiving side: what write() handed over is a whole command that the device
    // must see. Flushing the sending side too would drop a command's last bytes still on
    // their way (the final "N" of an image write followed at once by a read). What has
    // arrived is fetched first, so that a trace shows what was dropped.
    const QDeadlineTimer drain(kPurgeDrainMs);
    while (!drain.hasExpired() && m_port->waitForReadyRead(0)) {
    }
    m_port->clearError(); // the drain ends on a timeout
    tapBytes(Direction::Discarded, m_port->readAll());
    if (!m_port->clear(QSerialPort::Input))
        failIfError();
}

} // namespace programmer::link
