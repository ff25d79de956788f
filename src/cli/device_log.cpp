/*
 * Turns the record of one device into a line of JSON and appends it to a log file. open() has to
 * succeed before append(), since it sets the descriptor that append() writes to and the path that
 * failure() names. Both report success as an empty string and a failure as a message ready to
 * show.
 */
#include "device_log.h"

#include "adapter.h"

#include "file/file_access.h"
#include "file/native_path.h"

#include "json_lines.h"
#include "words_text.h"

#include <QFileInfo>

namespace programmer::cli {
namespace {

// With no adapter known, an empty PortInfo stands in, so the object keeps the same five keys on
// every line.
Json adapterJson(const std::optional<link::PortInfo>& adapter) {
    const link::PortInfo none;
    const link::PortInfo& port = adapter ? *adapter : none;
    return {{"description", jsonTextOrNull(port.description)},
            {"manufacturer", jsonTextOrNull(port.manufacturer)},
            {"serialNumber", jsonTextOrNull(port.serialNumber)},
            {"vendorId", usbIdValue(port.vendorId)},
            {"productId", usbIdValue(port.productId)}};
}

} // namespace

QString logTime(const QDateTime& time) {
    // Qt writes a local time without its offset. Converting to a fixed offset first makes it
    // appear, so 14:05:09.250 two hours ahead of UTC ends in "T14:05:09.250+02:00".
    const QDateTime withOffset = time.toOffsetFromUtc(time.offsetFromUtc());
    QString text = withOffset.toString(Qt::ISODateWithMs);
    // Qt writes a zero offset as "Z"; the log always gives the offset in numbers.
    if (text.endsWith(QLatin1Char('Z'))) {
        text.chop(1);
        text += QStringLiteral("+00:00");
    }
    return text;
}

QByteArray recordLine(const DeviceRecord& record) {
    // A missing clock drift is written as null, which keeps it apart from a measured drift of 0.
    return jsonLine({{"time", jsonText(logTime(record.time))},
                     {"port", jsonText(record.port)},
                     {"adapter", adapterJson(record.adapter)},
                     {"source", jsonText(record.source)},
                     {"sha256", jsonText(record.sha256)},
                     {"outcome", jsonText(record.outcome)},
                     {"message", jsonTextOrNull(record.message)},
                     {"resent", record.resent},
                     {"ms", record.ms},
                     {"backup", jsonTextOrNull(record.backup)},
                     {"version", jsonText(record.version)},
                     {"host", jsonText(record.host)},
                     {"failure", jsonTextOrNull(record.failure)},
                     {"operator", jsonTextOrNull(record.operatorName)},
                     {"batch", jsonTextOrNull(record.batch)},
                     {"clockDrift", record.clockDrift ? Json(*record.clockDrift) : Json()}});
}

QString DeviceLog::open(const QString& path) {
    m_path = path;
    // Asked before openLog, because once the file is open it exists either way and a new one could
    // no longer be told from an old one.
    const bool existed = QFileInfo::exists(path);
    const std::string native = file::nativePath(path);
    file::Result<file::UniqueFd> opened = file::openLog(native);
    if (!opened)
        return failure(opened.error());
    // Reached only on success. The path was stored earlier because failure() needs it for the
    // message when opening fails.
    m_fd = std::move(*opened);
    // A new file's name is durable only once its folder is.
    if (!existed)
        file::syncFolderOf(native);
    return {};
}

QString DeviceLog::failure(const std::string& reason) const {
    return words::text(words::kLogFailed).arg(m_path, QString::fromStdString(reason));
}

// The line must already carry its line break, as none is added here. The sync is tried only after
// a successful write, and an error from either step comes back as the message.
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
