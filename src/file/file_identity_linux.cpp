/*
 * Builds the identity from one stat() call, which follows symbolic links.
 */
#include "file/file_identity.h"

#include <sys/stat.h>

namespace programmer::file {

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    FileIdentity id;
    id.node = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
    // Two nodes with different inodes but the same st_rdev match through this text.
    if ((S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) && st.st_rdev != 0)
        id.device = std::to_string(st.st_rdev);
    return id;
}

} // namespace programmer::file
