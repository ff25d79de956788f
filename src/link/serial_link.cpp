#include "link/serial_link.h"

#include <QDeadlineTimer>
#include <QSerialPort>

namespace programmer::link {
namespace {

constexpr int kReadMsPerByte = 10;
constexpr int kReadMsConstant = 10;
constexpr int kWriteMsPerByte = 100;
constexpr int kWriteMsConstant = 1000;

void requireOpen(const QSerialPort& port) {
    if (!port.isOpen())
        throw LinkError(QStringLiteral("Порт %1 не открыт").arg(port.portName()));
}

// The port's own message, prefixed with the port's name: after a hang-up the system's text
// alone ("No such file or directory") would not tell the operator which port failed.
[[noreturn]] void throwPortFailure(QSerialPort& port) {
    const QString message =
        QStringLiteral("Ошибка порта %1: %2").arg(port.portName(), port.errorString());
    port.clearError();
    throw LinkError(message);
}

// A timeout is part of normal use and is forgotten; any other recorded error is a failure
// of the port.
void failIfError(QSerialPort& port) {
    switch (port.error()) {
    case QSerialPort::NoError:
        return;
    case QSerialPort::TimeoutError:
        port.clearError();
        return;
    default:
        throwPortFailure(port);
    }
}

} // namespace

LinkError::LinkError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString LinkError::message() const {
    return QString::fromStdString(what());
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

void SerialLink::setPortName(const QString& name) {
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
    if (!m_port->open(QIODevice::ReadWrite))
        throwPortFailure(*m_port);
    // A pseudo-terminal refuses the modem-line calls ("unsupported operation"); the lines
    // stay low either way, so the refusal is not a failure. An open can also succeed and
    // still leave an error recorded.
    m_port->setDataTerminalReady(false);
    m_port->setRequestToSend(false);
    m_port->clearError();
}

void SerialLink::close() {
    if (m_port->isOpen())
        m_port->close();
    m_port->clearError();
}

bool SerialLink::isOpen() const {
    return m_port->isOpen();
}

void SerialLink::write(const QByteArray& bytes) {
    requireOpen(*m_port);
    if (m_port->write(bytes) < 0)
        failIfError(*m_port);
    const QDeadlineTimer deadline(kWriteMsPerByte * bytes.size() + kWriteMsConstant);
    while (m_port->bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!m_port->waitForBytesWritten(int(deadline.remainingTime()))) {
            failIfError(*m_port);
            break;
        }
    }
    failIfError(*m_port);
}

QByteArray SerialLink::read(int count) {
    requireOpen(*m_port);
    QByteArray bytes;
    const QDeadlineTimer deadline(kReadMsPerByte * count + kReadMsConstant);
    while (bytes.size() < count) {
        if (m_port->bytesAvailable() > 0) {
            bytes += m_port->read(count - bytes.size());
            continue;
        }
        // waitForReadyRead returns after the first chunk, so loop until the count or the
        // deadline; running out of time is not a failure.
        if (deadline.hasExpired())
            break;
        if (!m_port->waitForReadyRead(int(deadline.remainingTime())))
            failIfError(*m_port);
    }
    failIfError(*m_port);
    return bytes;
}

void SerialLink::purge() {
    requireOpen(*m_port);
    // Only the receiving side: what write() handed over is a whole command that the device
    // must see. Flushing the sending side too would drop a command's last bytes still on
    // their way (the final "N" of an image write followed at once by a read). Clearing the
    // input also drops what QSerialPort has already buffered on its side.
    if (!m_port->clear(QSerialPort::Input))
        failIfError(*m_port);
}

} // namespace programmer::link
