#pragma once

#include "link/serial_link.h"
#include "support/emulator_process.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace programmer {

// An emulated device and a link opened on its port. Suites that use it link programmer_link.
struct ConnectedDevice {
    explicit ConnectedDevice(const QStringList& options = {}, const QByteArray& memory = {})
        : emulator(options, memory) {
        if (emulator.isReady()) {
            link.setPortName(emulator.portName());
            link.open();
        }
    }

    // True once the emulator has named its port and the link is open on it.
    bool isReady() const { return emulator.isReady() && link.isOpen(); }
    QString errorString() const {
        return emulator.isReady()
                   ? QStringLiteral("the link did not open %1").arg(emulator.portName())
                   : emulator.errorString();
    }

    EmulatorProcess emulator;
    link::SerialLink link;
};

// The message of the exception of type E that `action` throws; nothing when it does not throw.
template <typename E, typename F> std::optional<QString> errorOf(F&& action) {
    try {
        action();
    } catch (const E& error) {
        return error.message();
    }
    return std::nullopt;
}

} // namespace programmer
