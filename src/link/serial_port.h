#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace programmer::link {

class LinkError;

// The system's serial port under SerialLink: an open for exclusive use at 9600 baud, 8N1,
// no flow control, DTR and RTS not raised, and the few blocking operations the link is
// made of. One implementation per system (serial_port_linux.cpp, serial_port_windows.cpp).
// Every failure of the port throws LinkError; running out of time never does.
class SerialPort {
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the port at `path` (what portPath() makes of the port's name; messages show it).
    // Throws LinkError::Kind::Open, with the reason in plain words; the port stays closed.
    void open(const QString& path);
    void close(); // does nothing when closed
    bool isOpen() const;

    // Asks the driver to hand received bytes over at once instead of after its latency
    // timer. Empty when granted, else why not (no error: the port works either way).
    QString requestLowLatency();

    // Waits up to `ms` for input; true when bytes are waiting to be read. With `ms` 0 only
    // takes in what the system holds already.
    bool waitForInput(int ms);
    // Up to `max` of the bytes received and not yet read, without waiting.
    QByteArray read(qint64 max);
    // All the bytes received and not yet read, without waiting.
    QByteArray readAll();

    // Queues the bytes for sending; waitForBytesWritten() sends them.
    void write(const QByteArray& bytes);
    // Bytes queued by write() that the system has not taken yet.
    qint64 bytesToWrite() const;
    // Sends queued bytes for up to `ms`; true when some have left.
    bool waitForBytesWritten(int ms);
    // Drops every byte queued and not sent yet.
    void dropOutput();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The errors both implementations throw, with the same words on every system.
// "Не удалось открыть порт: <reason>".
LinkError openError(const QString& reason);
// The port at `path` failed while in use: `gone` when the device or its adapter went away
// (then the system's text is left out: it is often a leftover of an earlier call),
// otherwise the system's text.
LinkError portError(const QString& path, bool gone, const QString& systemText);
// Reasons for openError().
QString missingPortReason(const QString& path);
QString busyPortReason(const QString& path);

} // namespace programmer::link
