/*
 * Connects the generic link to a Qt serial port and adapts Qt names, times and texts to it.
 */
#include "link/serial_link.h"

#include "link/ports.h"
#include "link/serial_port.h"

namespace programmer::link {

SerialLink::SerialLink() : Link(std::make_unique<SerialPort>()) {
    setPath(portPath().toStdString());
}

void SerialLink::setPortName(const QString& name) {
    // An equal name must stop here, since setPath() would reopen an open port.
    if (name == m_name)
        return;
    m_name = name;
    setPath(portPath().toStdString());
}

QString SerialLink::portPath() const {
    // Qualified because the member of the same name hides the free function.
    return link::portPath(m_name);
}

ClockReading clockReadingOf(const QDateTime& time) {
    // Qt counts Monday 1 .. Sunday 7.
    return clockReadingOf(time.date().dayOfWeek() % 7, time.time().hour(), time.time().minute(),
                          time.time().second());
}

bool setClock(Link& link, const Clock& now) {
    return setClock(link, ReadingNow([&] { return clockReadingOf(now()); }));
}

QString messageOf(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

} // namespace programmer::link
