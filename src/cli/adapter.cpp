#include "adapter.h"

#include <QFileInfo>

namespace programmer::cli {

QString usbId(quint16 id) {
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

QJsonValue usbIdJson(const std::optional<quint16>& id) {
    return id ? QJsonValue(usbId(*id)) : QJsonValue(QJsonValue::Null);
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

} // namespace programmer::cli
