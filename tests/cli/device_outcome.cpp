/*
 * Turns a Command into the tool's arguments, runs it in-process on the emulator's port and judges
 * exit code, output and files against an Expect. A success is compared with fixed data:
 * deviceMemory() is what a read must return, writtenImage() what a write must leave in the
 * emulator. A failure must give a message and no result. source.cff and the expected JSON are made
 * once and reused, while read.cff is removed before each run so that an old one cannot pass for a
 * new result.
 */
#include "device_outcome.h"

#include "support/test_files.h"

#include <QFile>
#include <QTest>

namespace programmer::cli {

// Byte 0 is 3, byte 1 is 10, byte 36 is 255 and byte 37 wraps to 6. As 7 is odd, the 256 values
// are all different, so a shifted or lost byte shows.
QByteArray deviceMemory() {
    QByteArray bytes(256, '\0');
    for (int k = 0; k < 256; ++k)
        bytes[k] = char((k * 7 + 3) & 0xFF);
    return bytes;
}

// Same scheme with step 37: byte 0 is 11, byte 1 is 48, and byte 7 wraps from 270 to 14.
QByteArray writtenImage() {
    QByteArray bytes(256, '\0');
    for (int k = 0; k < 256; ++k)
        bytes[k] = char((k * 37 + 11) & 0xFF);
    return bytes;
}

const QStringList kClockOption{"--clock", "4,7,3,0"};
// Weekday 4 shows as Friday, so the count starts with Monday as 0. The text stops before the
// computer's own time, which differs from run to run.
const QString kClockText = QStringLiteral("Пт 07:03:00 (компьютер: ");

const char* commandName(Command command) {
    switch (command) {
    case Command::Probe:
        return "probe";
    case Command::ClockGet:
        return "clock get";
    case Command::Read:
        return "read";
    case Command::ReadJson:
        return "read --json";
    case Command::Write:
        return "write";
    case Command::WriteVerify:
        return "write --verify";
    }
    return "";
}

CliRun DeviceOutcome::run(Command command, Expect expect, EmulatorProcess& emulator) {
    const QString port = emulator.portName();
    QFile::remove(path("read.cff"));
    if (!QFile::exists(path("source.cff")))
        writeFile(path("source.cff"), writtenImage());
    CliRun run;
    switch (command) {
    case Command::Probe:
        run = runTool({"probe", "--port", port});
        break;
    case Command::ClockGet:
        run = runTool({"clock", "get", "--port", port});
        break;
    case Command::Read:
        run = runTool({"read", "--port", port, "-o", path("read.cff"), "--quiet"});
        break;
    case Command::ReadJson:
        run = runTool({"read", "--port", port, "--json", "--quiet"});
        break;
    case Command::Write:
        run = runTool({"write", path("source.cff"), "--port", port, "--quiet"});
        break;
    case Command::WriteVerify:
        run = runTool({"write", path("source.cff"), "--port", port, "--verify", "--quiet"});
        break;
    }
    // Both outputs go in with one two-argument arg(), so a "%3" inside the tool's stdout is not
    // taken for a placeholder.
    const QString context = QStringLiteral("exit %1, stdout «%2», stderr «%3»")
                                .arg(run.code)
                                .arg(QString::fromUtf8(run.out), QString::fromUtf8(run.err));

    if (run.code == kSuccess) {
        // A failed QVERIFY does a bare return, which does not compile in a function returning
        // CliRun. Inside the lambda it ends just the checks, and the caller still gets `run`.
        [&] {
            QVERIFY2(expect != Expect::Failure, qPrintable(context));
            switch (command) {
            case Command::Probe:
                QVERIFY2(run.out.contains("устройство ответило"), qPrintable(context));
                break;
            case Command::ClockGet:
                QVERIFY2(QString::fromUtf8(run.out).startsWith(kClockText), qPrintable(context));
                break;
            case Command::Read:
                QCOMPARE(readFile(path("read.cff")), deviceMemory());
                break;
            case Command::ReadJson:
                QCOMPARE(QString::fromUtf8(run.out), memoryJson());
                break;
            case Command::Write:
            case Command::WriteVerify:
                // Looks at the emulator's memory itself, not at what the tool claims to have
                // written.
                QVERIFY2(emulator.waitForMemory(writtenImage()), qPrintable(context));
                break;
            }
        }();
        return run;
    }
    [&] {
        // RightOrClear passes here as well as in the success branch; the exit code decides which
        // set of checks applies.
        QVERIFY2(expect != Expect::Right, qPrintable(context));
        // A verified write that read back other bytes reports them as differences.
        if (command == Command::WriteVerify && run.code == kDifferences)
            QVERIFY2(run.err.contains("неверна"), qPrintable(context));
        else
            QCOMPARE(run.code, int(kDeviceFailure));
        QVERIFY2(!run.err.isEmpty(), qPrintable(context));
        QVERIFY2(!QFile::exists(path("read.cff")), qPrintable(context));
        if (command == Command::ClockGet || command == Command::ReadJson)
            QVERIFY2(run.out.isEmpty(), qPrintable(context));
        if (command == Command::Write || command == Command::WriteVerify)
            QVERIFY2(!run.out.contains("записано"), qPrintable(context));
    }();
    return run;
}

// The settings of the emulator's memory as "read --json" prints them.
QString DeviceOutcome::memoryJson() {
    // The expected text comes from the tool's own "decode" of the same bytes, so "read --json"
    // must print exactly what decoding a file prints.
    if (m_memoryJson.isEmpty()) {
        const QString file = path("memory.cff");
        writeFile(file, deviceMemory());
        m_memoryJson = QString::fromUtf8(runTool({"decode", file}).out);
        QFile::remove(file);
    }
    return m_memoryJson;
}

} // namespace programmer::cli
