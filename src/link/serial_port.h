#pragma once

#include "link/link.h"
#include "link/port.h"

#include <QString>

#include <memory>

namespace programmer::link {

// The system's serial port: one implementation per system (serial_port_linux.cpp,
// serial_port_windows.cpp). Paths are what portPath() makes of the port's name.
class SerialPort : public Port {
public:
    SerialPort();
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    void open(const std::string& path) override;
    void close() override;
    bool isOpen() const override;
    std::string requestLowLatency() override;
    bool waitForInput(int ms) override;
    Bytes read(std::size_t max) override;
    Bytes readAll() override;
    void write(const Bytes& bytes) override;
    std::size_t bytesToWrite() const override;
    bool waitForBytesWritten(int ms) override;
    void dropOutput() override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Why a port could not be opened, in plain words with the remedy where there is one: no
// such port, permission denied (the group to join), in use by another program. `error` is
// what the system's port reported (on Linux QSerialPort::SerialPortError, on Windows the
// system error code) and `systemText` its text.
QString openFailureReason(const QString& path, int error, const QString& systemText);

// The link's errors (link.h) from the system's texts.
inline LinkError openError(const QString& reason) {
    return openError(reason.toStdString());
}
inline LinkError portError(const QString& path, bool gone, const QString& systemText) {
    return portError(path.toStdString(), gone, systemText.toStdString());
}
// Reasons for openError().
QString missingPortReason(const QString& path);
QString busyPortReason(const QString& path);

} // namespace programmer::link
