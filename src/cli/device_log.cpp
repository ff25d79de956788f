#include "device_log.h"

#include "adapter.h"

#include "file/file_access.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>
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

// A new file's name is durable only once its folder is.
void syncFolderOf(const QString& path) {
    const file::UniqueFd folder{
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
               O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder)
        ::fsync(folder.get());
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
    file::Result<file::UniqueFd> opened = file::openLog(QFile::encodeName(path).toStdString());
    if (!opened)
        return QStringLiteral("журнал «%1»: %2").arg(path, QString::fromStdString(opened.error()));
    m_fd = std::move(*opened);
    if (!existed)
        syncFolderOf(path);
    return {};
}

QString DeviceLog::failure(int error) const {
    return QStringLiteral("журнал «%1»: %2")
        .arg(m_path, QString::fromLocal8Bit(std::strerror(error)));
}

QString DeviceLog::append(const QByteArray& line) const {
    // One write() of the whole line to a file opened with O_APPEND: lines of other threads
    // and processes land before or after it, never inside.
    ssize_t written = -1;
    do
        written = ::write(m_fd.get(), line.constData(), std::size_t(line.size()));
    while (written < 0 && errno == EINTR);
    if (written != ssize_t(line.size())) {
        const int error = written < 0 ? errno : ENOSPC;
        // A piece of a line (the disk filled up in the middle) is ended, so that the lines
        // after it stay whole lines of their own.
        if (written > 0) {
            [[maybe_unused]] const ssize_t end = ::write(m_fd.get(), "\n", 1);
        }
        return failure(error);
    }
    int synced = -1;
    do
        synced = ::fsync(m_fd.get());
    while (synced != 0 && errno == EINTR);
    return synced == 0 ? QString() : failure(errno);
}

} // namespace programmer::cli
