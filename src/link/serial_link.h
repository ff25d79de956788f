#pragma once

#include "link/protocol.h"
#include "link/traffic.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <memory>
#include <stdexcept>

class QSerialPort;

// POSIX declares a function ::link (<unistd.h>), so the layer's namespace cannot be a
// global "link"; every layer lives under programmer:: for the same scheme.
namespace programmer::link {

// A failure of the port itself. A timeout is never a LinkError.
class LinkError : public std::runtime_error {
public:
    enum class Kind {
        Open,         // the port could not be opened or set up
        Disconnected, // the device or its adapter went away while in use
        Port,         // any other failure of the port while in use
    };
    LinkError(Kind kind, const QString& message);
    Kind kind() const { return m_kind; }
    // The whole message; it names the port.
    QString message() const;

private:
    Kind m_kind;
};

// Why a port could not be opened, in plain words with the remedy where there is one: no
// such port, permission denied (the group to join), in use by another program. `error` is
// what QSerialPort reported (QSerialPort::SerialPortError) and `systemText` its text.
QString openFailureReason(const QString& path, int error, const QString& systemText);

// Blocking serial link at 9600 baud, 8N1, no flow control, DTR and RTS not raised,
// opened for exclusive use. Every wait is bounded; the waits are those of protocol.h.
// One link is used by one thread at a time.
class SerialLink {
public:
    SerialLink();
    ~SerialLink();
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // Name of the port that open() opens: a system name ("ttyUSB0") or a path. Changing
    // it while open closes the port and opens the new one (throws LinkError when that
    // fails; the port is then closed). Setting the same name again changes nothing.
    QString portName() const;
    void setPortName(const QString& name);
    // The device node of the port name: "/dev/ttyUSB0".
    QString portPath() const;

    void open();  // throws LinkError; the port stays closed on failure
    void close(); // does nothing when closed
    bool isOpen() const;
    // Whether the driver granted low latency at the last open (see platform.h).
    bool lowLatency() const { return m_lowLatency; }

    // Every byte in and out goes to `tap` as well (not owned; nullptr: none).
    void setTap(TrafficTap* tap) { m_tap = tap; }
    TrafficTap* tap() const { return m_tap; }

    // Sends the bytes; they must have left within protocol::writeWait. Bytes still queued
    // at that deadline are dropped and the write fails. Throws LinkError on port failure.
    void write(const QByteArray& bytes);
    // Returns up to `count` bytes: waits until they have arrived or `waitMs` (by default
    // protocol::readWait(count)) has passed; the deadline holds however much the device
    // sends. Throws LinkError on port failure only.
    QByteArray read(int count);
    QByteArray read(int count, int waitMs);
    // Discards what was received but not read. Bytes already written are never dropped:
    // each write is a whole command that the device must see.
    void purge();

private:
    void requireOpen() const;
    [[noreturn]] void fail();
    void failIfError();
    double elapsedMs() const;
    void tapBytes(Direction direction, const QByteArray& bytes);

    std::unique_ptr<QSerialPort> m_port;
    QString m_name;
    TrafficTap* m_tap = nullptr;
    QElapsedTimer m_openedAt;
    bool m_lowLatency = false;
};

} // namespace programmer::link
