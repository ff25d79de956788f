#pragma once

// Paths on Windows: the file layer's UTF-8 strings as the UTF-16 the ...W calls take, and
// the names that Windows gives to devices rather than files. Internal to the file layer.

#include <optional>
#include <string>

namespace programmer::file::windows {

// UTF-8 as UTF-16; nothing when the bytes are not UTF-8.
std::optional<std::wstring> wide(const std::string& utf8);
std::string utf8(const std::wstring& wide);

// Whether `path` opens a device instead of a file: a reserved name (CON, PRN, AUX, NUL,
// COM1-COM9, LPT1-LPT9, CONIN$, CONOUT$; any case, with any extension or a colon, in any
// folder), or a \\.\ or \\?\ path of a device. \\?\C:\..., \\?\UNC\... and
// \\?\Volume{...}\... are file paths, and Windows takes the names in them as they are.
bool isDevicePath(const std::string& path);
// The device such a path stands for, in capitals without its \\.\ and extension ("COM3"
// for com3, COM3.txt, \\.\COM3), so that two names of one device compare equal; empty
// for a file path.
std::string deviceOf(const std::string& path);

// The folder of `path` as a path of its own: "." for a bare name, "C:\" for a file in a
// drive's root.
std::string folderOf(const std::string& path);

} // namespace programmer::file::windows
