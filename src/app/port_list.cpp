/*
 * Turns port lists into what a selector shows: merged names, the index to start at, and tooltip
 * text. The functions keep no state, so initialPortEntry relies on being given entries that
 * already contain the extra names.
 */
#include "port_list.h"

#include "panel_text.h"

#include <algorithm>

namespace programmer::app {

QStringList portEntries(const QStringList& systemPorts, const QStringList& extraPorts) {
    QStringList entries = systemPorts + extraPorts;
    entries.removeDuplicates();
    // The order is textual: COM10 comes before COM2.
    entries.sort();
    return entries;
}

int initialPortEntry(const QStringList& entries, const QStringList& extraPorts) {
    if (entries.isEmpty())
        return -1;
    // A name missing from the entries gives -1, that is, no selection.
    if (!extraPorts.isEmpty())
        return int(entries.indexOf(extraPorts.constLast()));
    if (const qsizetype com1 = entries.indexOf(QStringLiteral("COM1")); com1 >= 0)
        return int(com1);
    // On sorted entries ttyACM0 is found before ttyUSB0.
    const auto usb = std::find_if(entries.begin(), entries.end(), [](const QString& name) {
        return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
    });
    return usb != entries.end() ? int(usb - entries.begin()) : 0;
}

QStringList portNames(const QList<link::PortInfo>& ports) {
    QStringList names;
    for (const link::PortInfo& port : ports)
        names << port.name;
    return names;
}

QString portTip(const link::PortInfo& port, const QString& problem) {
    QStringList lines;
    // An empty value drops its label too, so an adapter without a serial number gets no line for
    // it.
    const auto add = [&lines](const QString& label, const QString& value) {
        if (!value.isEmpty())
            lines << label + value;
    };
    add(QString(), port.description);
    add(text(words::connection::kPortMaker), port.manufacturer);
    add(text(words::connection::kPortSerialNumber), port.serialNumber);
    add(QString(), problem);
    return lines.join(QLatin1Char('\n'));
}

} // namespace programmer::app
