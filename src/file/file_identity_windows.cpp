#include "file/file_identity.h"
#include "file/unique_fd.h"
#include "file/windows_path.h"

#include <windows.h>

namespace programmer::file {

std::optional<FileIdentity> identityOf(const std::string& path) {
    FileIdentity id;
    // A port is not opened only to be looked at: its name is what tells it.
    id.device = windows::deviceOf(path);
    if (!id.device.empty())
        return id;
    const std::optional<std::wstring> name = windows::wide(path);
    if (!name)
        return std::nullopt;
    // Reads and writes nothing and stands in nobody's way; a folder opens too.
    const UniqueFd file{::CreateFileW(name->c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !::GetFileInformationByHandle(file.get(), &info))
        return std::nullopt;
    id.node = {std::uint64_t(info.dwVolumeSerialNumber),
               (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return id;
}

} // namespace programmer::file
