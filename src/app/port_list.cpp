#include "port_list.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace programmer::app {

QStringList portEntries(const QStringList& systemPorts, const QStringList& extraPorts) {
    QStringList entries = systemPorts + extraPorts;
    entries.removeDuplicates();
    entries.sort();
    return entries;
}

int initialPortEntry(const QStringList& entries, const QStringList& extraPorts) {
    if (entries.isEmpty())
        return -1;
    if (!extraPorts.isEmpty())
        return int(entries.indexOf(extraPorts.constLast()));
    if (const qsizetype com1 = entries.indexOf(QStringLiteral("COM1")); com1 >= 0)
        return int(com1);
    const auto usb = std::find_if(entries.begin(), entries.end(), [](const QString& name) {
        return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
    });
    return usb != entries.end() ? int(usb - entries.begin()) : 0;
}

QStringList systemPortNames() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    return names;
}

} // namespace programmer::app
