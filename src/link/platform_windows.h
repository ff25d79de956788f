#pragma once

// What the Windows port (serial_port_windows.cpp) needs from the system beyond the
// communications calls themselves, kept in one small unit.

#include <QString>

namespace programmer::link::platform {

// The system's text for a Win32 error code, in the user's language.
QString systemErrorText(unsigned long error);

// Whether `error`, from a call on an open port, means that the port has gone: its adapter
// was unplugged or its driver stopped it.
bool portGoneError(unsigned long error);

// Whether the system still has the port at `path` ("COM5", "\\.\COM5"): a USB adapter's
// port disappears with it.
bool portPresent(const QString& path);

} // namespace programmer::link::platform
