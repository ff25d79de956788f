#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

class QSerialPort;

// POSIX declares a function ::link (<unistd.h>, which the standard headers pull in), so the
// namespace cannot be global; the using-directive keeps the short name link:: usable.
namespace programmer::link {

// A failure of the port itself (it cannot be opened, or it failed while in use).
// The message is the port's own. A timeout is never a LinkError.
class LinkError : public std::runtime_error {
public:
    explicit LinkError(const QString& message);
    QString message() const;
};

// Blocking serial link at 9600 baud, 8N1, no flow control, DTR and RTS not raised,
// opened for exclusive use. Every wait is bounded.
class SerialLink {
public:
    SerialLink();
    ~SerialLink();
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // Name of the port that open() opens; changing it while open closes the port and
    // opens the new one (throws LinkError when that fails; the port is then closed).
    QString portName() const;
    void setPortName(const QString& name);

    void open();  // throws LinkError; the port stays closed on failure
    void close(); // does nothing when closed
    bool isOpen() const;

    // Sends the bytes; waits at most 100 ms per byte plus 1000 ms. Throws on port failure.
    void write(const QByteArray& bytes);
    // Returns up to `count` bytes: waits until they have arrived or 10 ms per byte plus
    // 10 ms have passed. Throws on port failure only.
    QByteArray read(int count);
    // Discards what was received but not read. Bytes already written are never dropped:
    // each write is a whole command that the device must see.
    void purge();

private:
    std::unique_ptr<QSerialPort> m_port;
    QString m_name;
};

} // namespace programmer::link

using namespace programmer;
