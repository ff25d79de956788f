#include "file/windows_path.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace programmer::file::windows {
namespace {

bool isSlash(char c) {
    return c == '\\' || c == '/';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

// The name Windows reads a device from: the last part of the path (after a drive's "C:"),
// up to its first dot or colon, without the spaces before them.
std::string_view deviceStem(std::string_view path) {
    std::size_t start = path.size();
    while (start > 0 && !isSlash(path[start - 1]))
        --start;
    if (start == 0 && path.size() >= 2 && path[1] == ':')
        start = 2;
    std::string_view name = path.substr(start);
    name = name.substr(0, name.find_first_of(".:"));
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return name;
}

bool isReservedName(std::string_view stem) {
    static constexpr std::array<std::string_view, 6> kNames{"CON", "PRN",    "AUX",
                                                            "NUL", "CONIN$", "CONOUT$"};
    for (const std::string_view name : kNames)
        if (sameLetters(stem, name))
            return true;
    // COM and LPT with one digit 1-9, or a superscript 1, 2 or 3 (UTF-8), which Windows
    // also takes for a port.
    if (stem.size() < 4 ||
        !(sameLetters(stem.substr(0, 3), "COM") || sameLetters(stem.substr(0, 3), "LPT")))
        return false;
    const std::string_view digit = stem.substr(3);
    return (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') || digit == "\u00b9" ||
           digit == "\u00b2" || digit == "\u00b3";
}

} // namespace

std::optional<std::wstring> wide(const std::string& utf8) {
    if (utf8.empty())
        return std::wstring();
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                           int(utf8.size()), nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    std::wstring text(std::size_t(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), text.data(),
                          size);
    return text;
}

std::string utf8(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string text(std::size_t(size > 0 ? size : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), text.data(), size, nullptr,
                          nullptr);
    return text;
}

bool isDevicePath(const std::string& path) {
    return !deviceOf(path).empty();
}

std::string deviceOf(const std::string& path) {
    const std::string_view text(path);
    std::string_view device;
    if (text.size() >= 4 && isSlash(text[0]) && isSlash(text[1]) && isSlash(text[3]) &&
        (text[2] == '.' || text[2] == '?')) {
        const std::string_view rest = text.substr(4);
        const bool drive = rest.size() >= 3 && rest[1] == ':' && isSlash(rest[2]);
        const bool share =
            rest.size() >= 4 && sameLetters(rest.substr(0, 3), "UNC") && isSlash(rest[3]);
        const bool volume = rest.size() >= 7 && sameLetters(rest.substr(0, 7), "Volume{");
        // \\.\COM1, \\.\pipe\name, \\.\PhysicalDrive0 ...; \\?\ leads to a device unless it
        // leads to a drive, a share or a volume.
        if (text[2] == '.' || !(drive || share || volume))
            device = rest.empty() ? std::string_view("\\\\.\\") : rest;
        else
            return {};
    } else {
        device = deviceStem(text);
        if (!isReservedName(device))
            return {};
    }
    std::string name(device);
    for (char& c : name)
        c = isSlash(c) ? '\\' : upper(c);
    return name;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.size();
    while (slash > 0 && !isSlash(path[slash - 1]))
        --slash;
    if (slash == 0) {
        // "C:name" is in the current folder of drive C.
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string(".");
    }
    const std::string folder = path.substr(0, slash - 1);
    // The root keeps its slash: "\" or "C:\" (plain "C:" is the drive's current folder).
    if (folder.empty() || (folder.size() == 2 && folder[1] == ':'))
        return path.substr(0, slash);
    return folder;
}

} // namespace programmer::file::windows
