#include "device_log.h"

#include "adapter.h"

#include "file/file_access.h"
#include "file/native_path.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <initializer_list>
#include <utility>

namespace programmer::cli {
namespace {

using Field = std::pair<const char*, QByteArray>;

// One JSON value as text, escaped as QJsonDocument escapes it.
QByteArray json(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray textOrNull(const QString& text) {
    return json(text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text));
}

// A JSON object whose keys keep the order given (QJsonObject sorts them).
QByteArray object(std::initializer_list<Field> fields) {
    QByteArray text = "{";
    for (const auto& [key, value] : fields) {
        if (text.size() > 1)
            text += ',';
        text += json(QString::fromLatin1(key)) + ':' + value;
    }
    return text + '}';
}

QByteArray adapterJson(const std::optional<link::PortInfo>& adapter) {
    const link::PortInfo none;
    const link::PortInfo& port = adapter ? *adapter : none;
    return object({{"description", textOrNull(port.description)},
                   {"manufacturer", textOrNull(port.manufacturer)},
                   {"serialNumber", textOrNull(port.serialNumber)},
                   {"vendorId", json(usbIdJson(port.vendorId))},
                   {"productId", json(usbIdJson(port.productId))}});
}

} // namespace

QString logTime(const QDateTime& time) {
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
    return object({{"time", json(logTime(record.time))},
                   {"port", json(record.port)},
                   {"adapter", adapterJson(record.adapter)},
                   {"source", json(record.source)},
                   {"sha256", json(record.sha256)},
                   {"outcome", json(record.outcome)},
                   {"message", textOrNull(record.message)},
                   {"resent", QByteArray::number(record.resent)},
                   {"ms", QByteArray::number(record.ms)},
                   {"backup", textOrNull(record.backup)},
                   {"version", json(record.version)},
                   {"host", json(record.host)}}) +
           '\n';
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
    return QStringLiteral("журнал «%1»: %2").arg(m_path, QString::fromStdString(reason));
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
