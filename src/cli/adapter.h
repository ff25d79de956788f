#pragma once

#include "link/ports.h"

#include <QJsonValue>
#include <QString>

#include <condition_variable>
#include <mutex>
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

// Where Linux names each USB serial adapter by its maker, model and serial number.
inline const QString kAdapterLinks = QStringLiteral("/dev/serial/by-id");

// The adapter's name in kAdapterLinks: the port's own name when it is a link (as the
// station has it), or the link there that leads to the port; empty when none does.
QString adapterLinkName(const QString& port);

// The system's port listing, shared by the threads that work on the adapters of one round
// of plug-ins. A listing costs some 20 ms of udev work: it is taken once per round, on the
// thread that saw the plug-ins, while the round's devices are already being opened and
// probed on theirs.
class PortListing {
public:
    explicit PortListing(link::PortLister lister) : m_lister(std::move(lister)) {}

    // A listing is about to be taken: adapterOf() waits for it.
    void expect();
    // Takes the listing now.
    void refresh();
    // The adapter behind `path` as the latest listing has it; waits for one that is expected
    // (up to a bound, then answers from what it has).
    std::optional<link::PortInfo> adapterOf(const QString& path) const;

private:
    link::PortLister m_lister;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_listed;
    QList<link::PortInfo> m_ports;
    bool m_pending = false;
};

} // namespace programmer::cli
