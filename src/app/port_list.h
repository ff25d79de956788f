#pragma once

#include "link/ports.h"

#include <QStringList>

namespace programmer::app {

// The entries of the port selector: the system's ports by their short names (ttyS0,
// ttyUSB0; the serial layer opens them under /dev) and the names given on the command
// line, sorted, each once.
QStringList portEntries(const QStringList& systemPorts, const QStringList& extraPorts);

// The entry selected at start: the last name given on the command line; else "COM1" when
// listed; else the first USB adapter (ttyUSB*, ttyACM*); else the first entry. -1 when the
// list is empty.
int initialPortEntry(const QStringList& entries, const QStringList& extraPorts);

// The short names of `ports`, in their order.
QStringList portNames(const QList<link::PortInfo>& ports);

// The tooltip of a port's entry: what the adapter says of itself (description,
// manufacturer, serial number), one per line, and, when the current user may not open the
// port, why and what to do about it. `problem` is that reason (platform::accessProblem),
// empty when nothing stands in the way.
QString portTip(const link::PortInfo& port, const QString& problem);

} // namespace programmer::app
