#include "link/serial_port.h"

#include "file/system_error.h"
#include "link/link.h"
#include "link/platform_linux.h"
#include "link/protocol.h"
#include "link/words.h"

#include <QSerialPort>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace programmer::link {

QString openFailureReason(const QString& path, int error, const QString& systemText) {
    switch (QSerialPort::SerialPortError(error)) {
    case QSerialPort::DeviceNotFoundError:
        return missingPortReason(path);
    case QSerialPort::PermissionError: {
        // QSerialPort says "permission" both for a device the user may not open and for
        // one that another program holds locked; the device's own rights tell which.
        const QString access = platform::accessProblem(path);
        return access.isEmpty() ? busyPortReason(path) : access;
    }
    case QSerialPort::OpenError:
        return QString::fromStdString(words::portAlreadyOpen(path.toStdString()));
    default:
        return QStringLiteral("%1: %2").arg(path, systemText);
    }
}

// QSerialPort with its error state: a recorded error other than a timeout is a failure.
struct SerialPort::State {
    QSerialPort port;
    QString path;

    // A line that has gone (the adapter unplugged, the other end hung up) is said so in
    // plain words: the system's own text is then often a leftover of an earlier call
    // ("Inappropriate ioctl for device") that would mislead.
    [[noreturn]] void fail() {
        const bool gone = platform::lineGone(int(port.handle()), path);
        const QString text = port.errorString();
        port.clearError();
        throw portError(path, gone, text);
    }

    // A timeout is part of normal use and is forgotten.
    void failIfError() {
        switch (port.error()) {
        case QSerialPort::NoError:
            return;
        case QSerialPort::TimeoutError:
            port.clearError();
            return;
        default:
            fail();
        }
    }
};

SerialPort::SerialPort() : m_state(std::make_unique<State>()) {
    QSerialPort& port = m_state->port;
    static_assert(protocol::kStopBits == 1, "OneStop below");
    port.setBaudRate(protocol::kBaudRate);
    port.setDataBits(QSerialPort::DataBits(protocol::kDataBits));
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

SerialPort::~SerialPort() = default;

void SerialPort::open(const std::string& utf8Path) {
    const QString path = QString::fromStdString(utf8Path);
    QSerialPort& port = m_state->port;
    m_state->path = path;
    port.setPortName(path);
    // QSerialPort takes the port for exclusive use itself: a lock file, and TIOCEXCL (which
    // does not keep out a second opener running as root; the lock file does).
    if (!port.open(QIODevice::ReadWrite)) {
        // The system's cause of the failed open, in the operator's language.
        const int cause = errno;
        const QString reason = openFailureReason(
            path, port.error(),
            cause ? QString::fromStdString(file::systemErrorText(cause)) : port.errorString());
        port.clearError();
        throw openError(reason);
    }
    // A pseudo-terminal refuses the modem-line calls ("unsupported operation"); the lines
    // stay low either way, so the refusal is not a failure. An open can also succeed and
    // still leave an error recorded.
    port.setDataTerminalReady(false);
    port.setRequestToSend(false);
    port.clearError();
    // Programs that mark a port they hold with an advisory lock (terminal programs,
    // pySerial's exclusive mode) are respected, and see ours as busy while it is open.
    if (!platform::lockExclusive(int(port.handle()))) {
        port.close();
        port.clearError();
        throw openError(busyPortReason(path));
    }
}

void SerialPort::close() {
    if (m_state->port.isOpen())
        m_state->port.close();
    m_state->port.clearError();
}

bool SerialPort::isOpen() const {
    return m_state->port.isOpen();
}

std::string SerialPort::requestLowLatency() {
    return platform::requestLowLatency(int(m_state->port.handle())).toStdString();
}

bool SerialPort::waitForInput(int ms) {
    if (m_state->port.waitForReadyRead(ms))
        return true;
    m_state->failIfError();
    return false;
}

Bytes SerialPort::read(std::size_t max) {
    if (m_state->port.bytesAvailable() <= 0)
        return {};
    return m_state->port.read(qint64(std::min<std::size_t>(max, INT32_MAX))).toStdString();
}

Bytes SerialPort::readAll() {
    return m_state->port.bytesAvailable() > 0 ? m_state->port.readAll().toStdString() : Bytes();
}

void SerialPort::write(const Bytes& bytes) {
    if (m_state->port.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        m_state->fail();
}

std::size_t SerialPort::bytesToWrite() const {
    return std::size_t(m_state->port.bytesToWrite());
}

bool SerialPort::waitForBytesWritten(int ms) {
    if (m_state->port.waitForBytesWritten(ms))
        return true;
    m_state->failIfError();
    return false;
}

void SerialPort::dropOutput() {
    m_state->port.clear(QSerialPort::Output);
    m_state->port.clearError();
}

} // namespace programmer::link
