#include "link/serial_port.h"

namespace programmer::link {

QString missingPortReason(const QString& path) {
    return QStringLiteral("нет такого порта (%1)").arg(path);
}

QString busyPortReason(const QString& path) {
    return QStringLiteral("порт %1 занят другой программой").arg(path);
}

} // namespace programmer::link
