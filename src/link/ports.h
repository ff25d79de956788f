#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace programmer::link {

// A serial port the system lists, with what the adapter says of itself.
struct PortInfo {
    QString name; // the short name the selector shows and open() takes: "ttyUSB0", "COM5"
    QString path; // portPath() of the name: "/dev/ttyUSB0", "COM5"
    QString description;
    QString manufacturer;
    QString serialNumber;
    std::optional<quint16> vendorId; // USB ids, when the port is a USB adapter
    std::optional<quint16> productId;
};

// The serial ports the system has now, sorted by name with the number at its end taken by
// value (port_order.h: "ttyUSB2" before "ttyUSB10", "COM2" before "COM10").
// Pseudo-terminals are never listed.
QList<PortInfo> systemPorts();
// Where the list of ports comes from; tests decide what "the system" lists.
using PortLister = std::function<QList<PortInfo>()>;

// The port a name opens, as messages show it. Linux: the device node; a name with a leading
// "/" is a path already, any other name is under /dev ("ttyUSB0", "pts/3"). Windows: the
// name itself ("COM5"); the open makes "\\.\COM5" of it.
QString portPath(const QString& name);

// A port name given by the user: a relative path that names an existing file from the
// working directory ("./tty0", "build/pty") becomes that file's absolute path, so that it
// opens and shows the same wherever the program looks; any other name is kept as a system
// port name ("ttyUSB0", "pts/3"). On Windows every name is kept: ports are never files.
QString portArgument(const QString& name);

// Why the current user may not open the port at `path` for reading and writing, in plain
// words with the remedy (for a group-owned device: the group to join); empty when nothing
// stands in the way or the reason is not known (always on Windows, where a port has no
// rights to check before the open).
QString portAccessProblem(const QString& path);

} // namespace programmer::link
