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
        if (!emulator.isReady())
            return;
        link.setPortName(emulator.portName());
        // A port that does not open is this fixture's failure to set up, reported through
        // errorString(); an exception here would end the whole suite.
        try {
            link.open();
        } catch (const link::LinkError& error) {
            m_openError = link::messageOf(error);
        }
    }

    // True once the emulator has named its port and the link is open on it.
    bool isReady() const { return emulator.isReady() && link.isOpen(); }
    QString errorString() const {
        if (!emulator.isReady())
            return emulator.errorString();
        return QStringLiteral("the link did not open %1: %2").arg(emulator.portName(), m_openError);
    }

    EmulatorProcess emulator;
    link::SerialLink link;

private:
    QString m_openError;
};

// The message of the exception of type E that `action` throws; nothing when it does not throw.
template <typename E, typename F> std::optional<QString> errorOf(F&& action) {
    try {
        action();
    } catch (const E& error) {
        return link::messageOf(error);
    }
    return std::nullopt;
}

} // namespace programmer
