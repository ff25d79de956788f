#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace programmer::link {

// A serial port the system lists, with what the adapter says of itself.
struct PortInfo {
    QString name; // the short name the selector shows and open() takes: "ttyUSB0"
    QString path; // the device node: "/dev/ttyUSB0"
    QString description;
    QString manufacturer;
    QString serialNumber;
    std::optional<quint16> vendorId; // USB ids, when the port is a USB adapter
    std::optional<quint16> productId;
};

// The serial ports the system has now, sorted by name. Pseudo-terminals are never listed.
QList<PortInfo> systemPorts();
// Where the list of ports comes from; tests decide what "the system" lists.
using PortLister = std::function<QList<PortInfo>()>;

// The device node a port name opens: a name with a leading "/" is a path already, any
// other name is under /dev ("ttyUSB0", "pts/3").
QString portPath(const QString& name);

// A port name given by the user: a relative path that names an existing file from the
// working directory ("./tty0", "build/pty") becomes that file's absolute path, so that it
// opens and shows the same wherever the program looks; any other name is kept as a system
// port name ("ttyUSB0", "pts/3").
QString portArgument(const QString& name);

// Why the current user may not open the port at `path` for reading and writing, in plain
// words with the remedy (for a group-owned device: the group to join); empty when nothing
// stands in the way or the reason is not known.
QString portAccessProblem(const QString& path);

} // namespace programmer::link
