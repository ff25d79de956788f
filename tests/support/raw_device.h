#pragma once

#include "emulator_process.h"
#include "pty_client.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// An emulated device and the raw host end of its pseudo-terminal, for tests that drive the
// device byte by byte and decide themselves when to read.
struct RawDevice {
    explicit RawDevice(const QStringList& options = {}, const QByteArray& memory = {})
        : emulator(options, memory), port(emulator.portName()) {}

    // True once the emulator has named its port and the port is open.
    bool isReady() const { return emulator.isReady() && port.isOpen(); }
    QString errorString() const {
        return emulator.isReady() ? QStringLiteral("cannot open %1").arg(emulator.portName())
                                  : emulator.errorString();
    }

    EmulatorProcess emulator;
    PtyClient port;
};
