#include "link/serial_port.h"

#include "link/link.h"

namespace programmer::link {

LinkError openError(const QString& reason) {
    return LinkError(LinkError::Kind::Open,
                     QStringLiteral("Не удалось открыть порт: %1").arg(reason).toStdString());
}

LinkError portError(const QString& path, bool gone, const QString& systemText) {
    if (gone)
        return LinkError(LinkError::Kind::Disconnected,
                         QStringLiteral("Порт %1: устройство отключено").arg(path).toStdString());
    return LinkError(LinkError::Kind::Port,
                     QStringLiteral("Ошибка порта %1: %2").arg(path, systemText).toStdString());
}

QString missingPortReason(const QString& path) {
    return QStringLiteral("нет такого порта (%1)").arg(path);
}

QString busyPortReason(const QString& path) {
    return QStringLiteral("порт %1 занят другой программой").arg(path);
}

} // namespace programmer::link
