/*
 * Lists the ports that QSerialPortInfo reports and maps port names to paths. The results of
 * portArgument suit portPath: an absolute path passes through unchanged, while a system name gains
 * "/dev/".
 */
#include "link/ports.h"

#include "link/platform_linux.h"
#include "link/port_order.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

namespace programmer::link {

QList<PortInfo> systemPorts() {
    QList<PortInfo> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        PortInfo port{info.portName(),     info.systemLocation(), info.description(),
                      info.manufacturer(), info.serialNumber(),   std::nullopt,
                      std::nullopt};
        // An id the adapter lacks stays nullopt, so it cannot be mistaken for an id of 0.
        if (info.hasVendorIdentifier())
            port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.productId = info.productIdentifier();
        ports << port;
    }
    std::sort(ports.begin(), ports.end(), portNameLess);
    return ports;
}

QString portAccessProblem(const QString& path) {
    return platform::accessProblem(path);
}

QString portPath(const QString& name) {
    return name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
}

QString portArgument(const QString& name) {
    // A bare "ttyUSB0" is never looked up as a file. In /work, an existing "./tty0" becomes
    // "/work/tty0"; "pts/3" is kept unless such a file exists there.
    const bool relativePath =
        !name.startsWith(QLatin1Char('/')) &&
        (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')));
    if (relativePath && QFileInfo::exists(name))
        return QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    return name;
}

} // namespace programmer::link
