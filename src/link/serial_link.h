#pragma once

#include "link/device.h"
#include "link/link.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace programmer::link {

// The link over the system's serial port, named as the operator names it: a system name
// ("ttyUSB0", "COM5") or a path.
class SerialLink : public Link {
public:
    SerialLink();

    // Name of the port that open() opens. Changing it while open closes the port and opens
    // the new one (throws LinkError when that fails; the port is then closed). Setting the
    // same name again changes nothing.
    QString portName() const { return m_name; }
    void setPortName(const QString& name);
    // The port of the port name as messages show it (ports.h): "/dev/ttyUSB0", "COM5".
    QString portPath() const;

private:
    QString m_name;
};

// The computer's clock as the window and the command-line tool read it.
using Clock = std::function<QDateTime()>;
// The clock bytes for a local time: weekday counted from Monday 0 to Sunday 6, hour,
// minute, second; milliseconds are dropped.
ClockReading clockReadingOf(const QDateTime& time);
// setClock with the time `now` gives after "T" was sent.
bool setClock(Link& link, const Clock& now);

// A message of the link layer (LinkError, TransferError: UTF-8) as the window and the
// command-line tool show it.
QString messageOf(const std::exception& error);

} // namespace programmer::link
