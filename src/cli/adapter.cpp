/*
 * Resolves a port path to the USB adapter behind it by comparing canonical device nodes, and
 * shares one port listing between threads. Call expect() before starting the threads that ask,
 * then refresh(); adapterOf() waits in between.
 */
#include "adapter.h"
#include "json_lines.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>

namespace programmer::cli {

QString usbId(quint16 id) {
    // Padded with zeros to four digits: 0x403 gives "0403".
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

QJsonValue usbIdJson(const std::optional<quint16>& id) {
    return id ? QJsonValue(usbId(*id)) : QJsonValue(QJsonValue::Null);
}

Json usbIdValue(const std::optional<quint16>& id) {
    return id ? jsonText(usbId(*id)) : Json();
}

QString deviceNodeOf(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

std::optional<link::PortInfo> adapterOf(const QString& portPath,
                                        const QList<link::PortInfo>& ports) {
    const QString node = deviceNodeOf(portPath);
    if (node.isEmpty())
        return std::nullopt;
    for (const link::PortInfo& port : ports)
        if (port.path == node || deviceNodeOf(port.path) == node)
            return port;
    return std::nullopt;
}

void PortListing::expect() {
    const std::lock_guard lock(m_mutex);
    m_pending = true;
}

void PortListing::refresh() {
    // Runs before the lock is taken, so a slow listing does not hold up expect() or a lookup on
    // the mutex.
    QList<link::PortInfo> ports = m_lister();
    const std::lock_guard lock(m_mutex);
    m_ports = std::move(ports);
    m_pending = false;
    m_listed.notify_all();
}

std::optional<link::PortInfo> PortListing::adapterOf(const QString& path) const {
    std::unique_lock lock(m_mutex);
    // Returns at once when no listing is pending; after five seconds the lookup goes on with the
    // previous list, which is empty before the first refresh().
    m_listed.wait_for(lock, std::chrono::seconds(5), [this] { return !m_pending; });
    return cli::adapterOf(path, m_ports);
}

// A link is answered by its own name at once, wherever it lies; only a plain node is searched for
// among the links.
QString adapterLinkName(const QString& port) {
    const QFileInfo info(port);
    if (info.isSymLink())
        return info.fileName();
    const QString node = info.canonicalFilePath();
    if (node.isEmpty())
        return {};
    for (const QFileInfo& link : QDir(kAdapterLinks).entryInfoList(QDir::System | QDir::Files))
        if (link.canonicalFilePath() == node)
            return link.fileName();
    return {};
}

} // namespace programmer::cli
