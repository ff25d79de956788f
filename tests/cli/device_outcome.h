#pragma once

// One device command of the tool run in-process against the emulator, and its outcome
// checked: a success carries the device's own answer, a failure says why and leaves no
// result. The suites about faults of the line share it.

#include "cli_runner.h"

#include "support/emulator_process.h"
#include "support/scratch_folder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace programmer::cli {

enum class Command { Probe, ClockGet, Read, ReadJson, Write, WriteVerify };
// As a test row names it: "probe", "clock get", "read", "read --json", "write", ...
const char* commandName(Command command);

enum class Expect {
    Right,        // exit 0 with the device's own answer
    Failure,      // exit 3 with a message, and no result (write --verify: 1 or 3)
    RightOrClear, // either of them
};

// The emulator's memory and the image written to it: every byte differs from its neighbours
// and from the other's.
QByteArray deviceMemory();
QByteArray writtenImage();
// The emulator's clock option and how "clock get" begins to show that clock.
extern const QStringList kClockOption;
extern const QString kClockText;

class DeviceOutcome {
public:
    explicit DeviceOutcome(const ScratchFolder& folder) : m_folder(folder) {}
    // Runs `command` on the emulator's port and checks its outcome against `expect` (a failed
    // check fails the calling test). read.cff is removed first.
    CliRun run(Command command, Expect expect, EmulatorProcess& emulator);

private:
    QString path(const QString& name) const { return m_folder.path(name); }
    QString memoryJson();
    const ScratchFolder& m_folder;
    QString m_memoryJson;
};

} // namespace programmer::cli
