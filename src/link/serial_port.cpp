/*
 * Converts the shared port failure texts to QString, so that both systems' openFailureReason()
 * word them alike.
 */
#include "link/serial_port.h"

#include "link/words.h"

namespace programmer::link {

QString missingPortReason(const QString& path) {
    return QString::fromStdString(words::noSuchPort(path.toStdString()));
}

QString busyPortReason(const QString& path) {
    return QString::fromStdString(words::portBusy(path.toStdString()));
}

} // namespace programmer::link
