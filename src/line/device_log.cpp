#include "device_log.h"

#include "record_json.h"

#include "file/file_access.h"
#include "file/native_path.h"

#include "json_lines.h"
#include "words_text.h"

#include <QFileInfo>

namespace programmer::cli {
QByteArray recordLine(const DeviceRecord& record) {
    return jsonLine(recordJson(recordOf(record), record.adapter));
}

QString DeviceLog::open(const QString& path) {
    m_path = path;
    const bool existed = QFileInfo::exists(path);
    const std::string native = file::nativePath(path);
    file::Result<file::UniqueFd> opened = file::openLog(native);
    if (!opened)
        return failure(opened.error());
    m_fd = std::move(*opened);
    // A new file's name is durable only once its folder is.
    if (!existed)
        file::syncFolderOf(native);
    return {};
}

QString DeviceLog::failure(const std::string& reason) const {
    return words::text(words::kLogFailed).arg(m_path, QString::fromStdString(reason));
}

QString DeviceLog::append(const QByteArray& line) const {
    // One write of the whole line at the end of the file: lines of other threads and
    // processes land before or after it, never inside.
    file::Result<void> done =
        file::appendToLog(m_fd, std::string_view(line.constData(), std::size_t(line.size())));
    if (done)
        done = file::syncLog(m_fd);
    return done ? QString() : failure(done.error());
}

} // namespace programmer::cli
