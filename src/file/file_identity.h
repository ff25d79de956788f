#pragma once

// Which file a path names, to tell two names of one file apart from two files: on Linux
// the device and inode (through any symbolic link), on Windows the volume serial number and
// the file index.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace programmer::file {

struct FileIdentity {
    // The file itself: its volume and its number there; unset for a Windows device name,
    // which is not opened to be looked at.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> node;
    // The device a device node or name stands for (Linux: its device number; Windows: the
    // name, as "COM3"); empty for any other file.
    std::string device;

    // The same file, or the same device under another node or name.
    bool sameAs(const FileIdentity& other) const {
        return (node && other.node && *node == *other.node) ||
               (!device.empty() && device == other.device);
    }
};

// The identity of what `path` names; nothing when it does not exist or cannot be looked at.
std::optional<FileIdentity> identityOf(const std::string& path);

} // namespace programmer::file
