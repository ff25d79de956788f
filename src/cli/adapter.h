#pragma once

#include "link/ports.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace programmer::cli {

// A USB id as lsusb writes it: four hex digits.
QString usbId(quint16 id);
// The same in JSON; null when the system does not know it.
QJsonValue usbIdJson(const std::optional<quint16>& id);

// The adapter behind `portPath` (a device node or a link to one, as /dev/serial/by-id
// holds): the port of `ports` whose device node is the one the path resolves to. Nothing
// when the system lists no such port (a pseudo-terminal, a port that has gone).
std::optional<link::PortInfo> adapterOf(const QString& portPath,
                                        const QList<link::PortInfo>& ports);

// The device node that `path` resolves to, links followed; empty when it leads nowhere.
QString deviceNodeOf(const QString& path);

} // namespace programmer::cli
