#include "file/native_file.h"
#include "file/system_error.h"
#include "file/windows_path.h"
#include "words/system_errors.h"

#include <windows.h>

#include <algorithm>

namespace programmer::file::native {
namespace {

// The most one ReadFile or WriteFile is asked for (they count in 32 bits).
constexpr std::size_t kMaxChunk = std::size_t(1) << 30;

Failure<std::string> systemFailure(DWORD error) {
    return failure(systemErrorText(int(error)));
}

Failure<std::string> lastFailure() {
    return systemFailure(::GetLastError());
}

Result<std::wstring> widePath(const std::string& path) {
    std::optional<std::wstring> name = windows::wide(path);
    if (!name)
        return systemFailure(ERROR_NO_UNICODE_TRANSLATION);
    return std::move(*name);
}

// Why an open file is not a regular file on a disk; empty when it is one.
std::string kindOf(HANDLE file) {
    switch (::GetFileType(file)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileInformationByHandle(file, &info) &&
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return words::kIsFolder;
        return {};
    }
    case FILE_TYPE_CHAR:
        return words::kIsDevice;
    case FILE_TYPE_PIPE:
        return words::kIsNamedPipe;
    default:
        return words::kNotRegularFile;
    }
}

// Opens `path` to look at it, reading and writing nothing; a folder opens too.
UniqueFd openToLook(const std::wstring& path) {
    return UniqueFd{::CreateFileW(path.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
}

// Where the symbolic link (or junction) `path` ends, as \\?\C:\... ; a reason when it
// leads nowhere or at no regular file.
Result<std::string> endOfLink(const std::wstring& path) {
    const UniqueFd file = openToLook(path);
    if (!file)
        return lastFailure();
    if (std::string kind = kindOf(file.get()); !kind.empty())
        return failure(std::move(kind));
    std::wstring text(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            file.get(), text.data(), DWORD(text.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return lastFailure();
        if (length < text.size()) {
            text.resize(length);
            return windows::utf8(text);
        }
        text.resize(length);
    }
    return systemFailure(ERROR_FILENAME_EXCED_RANGE);
}

} // namespace

bool isSeparator(char c) {
    return c == '\\' || c == '/' || c == ':';
}

Target writeTarget(const std::string& path) {
    Target target;
    target.path = path;
    if (windows::isDevicePath(path)) {
        target.problem = words::kIsDeviceName;
        return target;
    }
    const Result<std::wstring> name = widePath(path);
    if (!name) {
        target.problem = name.error();
        return target;
    }
    const DWORD attributes = ::GetFileAttributesW(name->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            target.problem = words::kIsFolder;
        } else if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            // Windows refuses to replace it; said here in words of its own.
            target.problem = words::kFileReadOnly;
        } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            // A link is kept: the file it ends at is the one replaced.
            Result<std::string> end = endOfLink(*name);
            if (end)
                target.path = std::move(*end);
            else
                target.problem = end.error();
        }
        return target;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        target.problem = systemErrorText(int(error));
        return target;
    }
    // A free name: the file will be created there, in a folder that must be there.
    const std::string folderPath = windows::folderOf(path);
    const std::optional<std::wstring> folder = windows::wide(folderPath);
    const DWORD folderAttributes = ::GetFileAttributesW(folder ? folder->c_str() : L"");
    if (folderAttributes == INVALID_FILE_ATTRIBUTES)
        target.problem = words::fillIn(words::kFolderFailed,
                                       {folderPath, systemErrorText(int(::GetLastError()))});
    else if ((folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        target.problem = words::fillIn(words::kNotAFolder, {folderPath});
    return target;
}

// Nobody else may open the new file while it is written; it takes the folder's permissions.
Result<UniqueFd> createNew(const std::string& path, const Target&, bool& taken) {
    const Result<std::wstring> name = widePath(path);
    if (!name)
        return failure(name.error());
    const HANDLE handle = ::CreateFileW(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = ::GetLastError();
    UniqueFd file{handle};
    taken = !file && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
    if (!file)
        return systemFailure(error);
    return file;
}

Result<void> writeAll(const UniqueFd& file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(file.get(), bytes.data(), DWORD(std::min(bytes.size(), kMaxChunk)),
                         &written, nullptr))
            return lastFailure();
        if (written == 0)
            return systemFailure(ERROR_WRITE_FAULT);
        bytes.remove_prefix(written);
    }
    return {};
}

Result<void> flushToDisk(const UniqueFd& file) {
    if (!::FlushFileBuffers(file.get()))
        return lastFailure();
    return {};
}

Result<void> closeFile(UniqueFd& file) {
    if (!file.close())
        return lastFailure();
    return {};
}

// A rename within the folder that replaces the target in one step, or fails and leaves it
// as it was (held open by another program, read-only); written through to the disk
// before it returns.
Result<void> replaceFile(const std::string& from, const std::string& to) {
    const Result<std::wstring> source = widePath(from);
    const Result<std::wstring> target = widePath(to);
    if (!source || !target)
        return failure(source ? target.error() : source.error());
    if (!::MoveFileExW(source->c_str(), target->c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return lastFailure();
    return {};
}

void removeFile(const std::string& path) {
    if (const std::optional<std::wstring> name = windows::wide(path))
        ::DeleteFileW(name->c_str());
}

// Windows has no call that syncs a folder: the replace of a save is written through, and
// the file system logs a new file's name with the file's own metadata.
void syncFolderOf(const std::string&) {}

Result<std::uint64_t> regularFileSize(const std::string& path) {
    if (windows::isDevicePath(path))
        return failure(std::string(words::kIsDeviceName));
    const Result<std::wstring> name = widePath(path);
    if (!name)
        return failure(name.error());
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(name->c_str(), GetFileExInfoStandard, &data))
        return lastFailure();
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return failure(std::string(words::kIsFolder));
    return (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Others may go on reading, writing, renaming or deleting the file while it is read.
Result<UniqueFd> openForReading(const std::string& path) {
    if (windows::isDevicePath(path))
        return failure(std::string(words::kIsDeviceName));
    const Result<std::wstring> name = widePath(path);
    if (!name)
        return failure(name.error());
    UniqueFd file{::CreateFileW(name->c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!file)
        return lastFailure();
    if (std::string kind = kindOf(file.get()); !kind.empty())
        return failure(std::move(kind));
    return file;
}

Result<std::size_t> readSome(const UniqueFd& file, char* data, std::size_t size) {
    DWORD count = 0;
    if (!::ReadFile(file.get(), data, DWORD(std::min(size, kMaxChunk)), &count, nullptr))
        return lastFailure();
    return std::size_t(count);
}

// Shared with other writers and readers, as a log is.
Result<UniqueFd> openAppend(const std::string& path, bool truncate) {
    if (windows::isDevicePath(path))
        return failure(std::string(words::kIsDeviceName));
    const Result<std::wstring> name = widePath(path);
    if (!name)
        return failure(name.error());
    const auto open = [&](DWORD access) {
        return UniqueFd{::CreateFileW(name->c_str(), access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    };
    // A log that may be written but not read is still appended to.
    UniqueFd file = open(GENERIC_READ | GENERIC_WRITE);
    if (!file && ::GetLastError() == ERROR_ACCESS_DENIED)
        file = open(GENERIC_WRITE);
    if (!file)
        return lastFailure();
    if (std::string kind = kindOf(file.get()); !kind.empty())
        return failure(std::move(kind));
    if (truncate && !::SetEndOfFile(file.get()))
        return lastFailure();
    return file;
}

// The offset 0xFFFFFFFF'FFFFFFFF writes at the end of the file in one step, as a file opened
// for appending only does, whatever the other writers did since.
Result<std::size_t> appendOnce(const UniqueFd& file, std::string_view bytes) {
    OVERLAPPED atEnd{};
    atEnd.Offset = 0xFFFFFFFF;
    atEnd.OffsetHigh = 0xFFFFFFFF;
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data(), DWORD(std::min(bytes.size(), kMaxChunk)), &written,
                     &atEnd))
        return lastFailure();
    return std::size_t(written);
}

namespace {

// The append lock: one byte far past any end a log reaches, which no append ever writes, so
// the lock holds back the other appenders and nobody else.
OVERLAPPED appendLockPlace() {
    OVERLAPPED place{};
    place.Offset = 0xFFFFFFFE;
    place.OffsetHigh = 0x7FFFFFFF;
    return place;
}

} // namespace

// Byte-range locks end with the handle, so a process that dies while holding one holds it no
// longer.
bool lockAppends(const UniqueFd& file) {
    OVERLAPPED place = appendLockPlace();
    return ::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &place) != 0;
}

void unlockAppends(const UniqueFd& file) {
    OVERLAPPED place = appendLockPlace();
    ::UnlockFileEx(file.get(), 0, 1, 0, &place);
}

Result<std::uint64_t> fileSize(const UniqueFd& file) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size))
        return lastFailure();
    return std::uint64_t(size.QuadPart);
}

std::optional<char> byteAt(const UniqueFd& file, std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = DWORD(offset & 0xFFFFFFFF);
    at.OffsetHigh = DWORD(offset >> 32);
    char byte = 0;
    DWORD count = 0;
    if (!::ReadFile(file.get(), &byte, 1, &count, &at) || count != 1)
        return std::nullopt;
    return byte;
}

Result<void> cutTo(const UniqueFd& file, std::uint64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = LONGLONG(size);
    if (!::SetFileInformationByHandle(file.get(), FileEndOfFileInfo, &end, sizeof end))
        return lastFailure();
    return {};
}

} // namespace programmer::file::native
