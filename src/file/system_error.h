#pragma once

#include <string>

namespace programmer::file {

// A system error number in the operator's language (UTF-8): Russian for the common causes
// (no such file or port, permission denied, busy, no space, a folder, name too long, I/O
// error, not a terminal ...), the system's own words for the rest. The number is errno's on
// Linux and a Win32 error code (GetLastError()) on Windows.
std::string systemErrorText(int error);

} // namespace programmer::file
