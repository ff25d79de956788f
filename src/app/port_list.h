#pragma once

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

// The names of the serial ports the system has now.
QStringList systemPortNames();

} // namespace programmer::app
