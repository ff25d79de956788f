// Faults of the line between two commands, against every device command of the tool: the
// tail of an answer cut short, an answer later than the wait, bytes after an answer and a
// device that never stops sending. Each command ends with the right result or a clear
// failure, never with a wrong result reported as success.

#include "device_outcome.h"

#include "link/serial_link.h"
#include "support/emulator_process.h"
#include "support/scratch_folder.h"
#include "support/test_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace programmer;
using namespace programmer::cli;

namespace {

// What happened on the line before the command under test.
enum class Before {
    Nothing,
    ReadCutShort,     // another program sent "R", took a few bytes and went away
    GivenUpProbe,     // a probe whose answer came too late
    OneByte,          // one byte that sets a flooding device off
    GivenUpRead,      // a read that gave up at a pause inside the answer
    InterruptedRead,  // Ctrl-C while the device was answering a read
    InterruptedWrite, // Ctrl-C once the device had taken the first image byte
    FailedWrite,      // a write that stopped at wrong echoes, the device inside it
};

// Runs programmer-cli with `arguments` as a process and sends it SIGINT once the device has
// received `received` bytes.
void interruptTool(EmulatorProcess& emulator, const QStringList& arguments, int received) {
    QProcess tool;
    tool.start(QStringLiteral(PROGRAMMER_CLI_PATH), arguments);
    QVERIFY(tool.waitForStarted());
    QVERIFY(emulator.waitForReceived(received, 5000));
    QCOMPARE(::kill(pid_t(tool.processId()), SIGINT), 0);
    QVERIFY(tool.waitForFinished(5000));
    QCOMPARE(tool.exitCode(), 128 + SIGINT);
}

void runBefore(Before before, EmulatorProcess& emulator, const ScratchFolder& dir) {
    const QString port = emulator.portName();
    switch (before) {
    case Before::Nothing:
        return;
    case Before::ReadCutShort: {
        link::SerialLink other;
        other.setPortName(port);
        other.open();
        other.write("R");
        QCOMPARE(other.read(20, 2000).size(), 20);
        other.close(); // the device goes on with the rest of its answer
        return;
    }
    case Before::GivenUpProbe: {
        const CliRun probe = runTool({"probe", "--port", port});
        QCOMPARE(probe.code, int(kDeviceFailure));
        return;
    }
    case Before::OneByte: {
        link::SerialLink other;
        other.setPortName(port);
        other.open();
        other.write("x");
        QVERIFY(emulator.waitForReceived(1));
        return;
    }
    case Before::GivenUpRead: {
        const CliRun read = runTool({"read", "--port", port, "--json", "--quiet"});
        QCOMPARE(read.code, int(kDeviceFailure));
        return;
    }
    case Before::InterruptedRead:
        // The step check's probes and "R": the device is answering.
        interruptTool(emulator, {"read", "--port", port, "--json", "--quiet"}, 3);
        return;
    case Before::InterruptedWrite:
        // The probes, "W" and image byte 0.
        writeFile(dir.path("source.cff"), writtenImage());
        interruptTool(emulator, {"write", dir.path("source.cff"), "--port", port, "--quiet"}, 4);
        return;
    case Before::FailedWrite: {
        writeFile(dir.path("source.cff"), writtenImage());
        const CliRun write = runTool({"write", dir.path("source.cff"), "--port", port, "--quiet"});
        QCOMPARE(write.code, int(kDeviceFailure));
        return;
    }
    }
}

} // namespace

class TestCliLineFaults : public QObject {
    Q_OBJECT

private slots:
    void init();
    void commandAfterLineFault_data();
    void commandAfterLineFault();

private:
    QString path(const QString& name) const { return m_dir.path(name); }
    ScratchFolder m_dir;
    DeviceOutcome m_outcome{m_dir};
};

void TestCliLineFaults::init() {
    QVERIFY(m_dir.renew());
}

void TestCliLineFaults::commandAfterLineFault_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<Before>("before");
    QTest::addColumn<Command>("command");
    QTest::addColumn<Expect>("expect");
    using E = Expect;
    using C = Command;
    struct Fault {
        QByteArray name;
        QStringList options;
        Before before;
        QList<std::pair<Command, Expect>> outcomes;
    };
    const auto all = [](E probe, E clock, E read, E write) {
        return QList<std::pair<Command, Expect>>{
            {C::Probe, probe}, {C::ClockGet, clock}, {C::Read, read}, {C::Write, write}};
    };
    // A device left inside its write takes every command byte as image data: nothing may
    // pass for an answer, and a write is refused before it stores anything shifted.
    const auto insideWrite = [](E probe) {
        return QList<std::pair<Command, Expect>>{{C::Probe, probe},
                                                 {C::ClockGet, E::Failure},
                                                 {C::Read, E::Failure},
                                                 {C::Write, E::Failure},
                                                 {C::WriteVerify, E::Failure}};
    };
    QList<Fault> faults{
        {"answer cut short, then",
         {"--pace"},
         Before::ReadCutShort,
         all(E::Right, E::Right, E::Right, E::Right)},
        {"read paused 100 ms inside its answer, then",
         {"--pace", "--stall-read", "20,100"},
         Before::Nothing,
         all(E::Right, E::Right, E::Right, E::Right)},
        {"answers 100 ms late",
         {"--pace", "--late", "100"},
         Before::Nothing,
         all(E::Right, E::Right, E::Right, E::Right)},
        // Every command's answer comes later than the wait: the late answer of one command
        // passes the next one's step check, but no command takes it as its own answer (a
        // write may still succeed: a wrong echo only makes it send the byte again).
        {"answers later than the wait, after a probe given up",
         {"--pace", "--late", "200"},
         Before::GivenUpProbe,
         all(E::RightOrClear, E::Failure, E::Failure, E::RightOrClear)},
        // The probe's answer goes on too: it is no answer.
        {"bytes after each answer",
         {"--pace", "--extra-bytes", "2"},
         Before::Nothing,
         all(E::Failure, E::Failure, E::Failure, E::Failure)},
        {"never stops sending",
         {"--flood"},
         Before::OneByte,
         all(E::Failure, E::Failure, E::Failure, E::Failure)},
        // A line that talks unasked, fast or slow, is refused before a command goes out.
        {"a byte every 5 ms unasked",
         {"--pace", "--chatter", "5"},
         Before::Nothing,
         all(E::Failure, E::Failure, E::Failure, E::Failure)},
        {"another instrument, a byte every 30 ms and no answer",
         {"--pace", "--chatter", "30", "--silent"},
         Before::Nothing,
         {{C::Probe, E::Failure}, {C::Read, E::Failure}}},
        // A device that sends its bytes 30 ms apart is read whole; after an answer given up or
        // interrupted, its rest never passes for the next command's answer.
        {"bytes 30 ms apart",
         {"--pace", "--spacing", "30"},
         Before::Nothing,
         {{C::Probe, E::Right}, {C::ClockGet, E::Right}, {C::Read, E::Right}}},
        {"bytes 30 ms apart, after a read given up at a pause",
         {"--pace", "--spacing", "30", "--stall-read", "200,200"},
         Before::GivenUpRead,
         {{C::ClockGet, E::RightOrClear}, {C::Read, E::Failure}, {C::ReadJson, E::Failure}}},
        {"bytes 30 ms apart, after Ctrl-C in a read",
         {"--pace", "--spacing", "30"},
         Before::InterruptedRead,
         {{C::ClockGet, E::RightOrClear},
          {C::Read, E::RightOrClear},
          {C::ReadJson, E::RightOrClear}}},
        // One echo doubled and one byte received wrong: the write stays in step, sends the
        // wrong byte again and proves itself by reading back.
        {"an echo doubled and a byte received wrong",
         {"--pace", "--double-echo", "10", "--garble", "40"},
         Before::Nothing,
         {{C::Write, E::Right}, {C::WriteVerify, E::Right}}},
        {"inside its write, after Ctrl-C in a write",
         {"--pace"},
         Before::InterruptedWrite,
         insideWrite(E::Right)},
        {"inside its write, after wrong echoes of byte 2",
         {"--pace", "--always-wrong-echo", "2"},
         Before::FailedWrite,
         insideWrite(E::Right)},
    };
    for (const char* position : {"0", "1", "2", "100"})
        faults.append({"inside its write at position " + QByteArray(position),
                       {"--start-in-write", position},
                       Before::Nothing,
                       insideWrite(E::Right)});
    for (const Fault& fault : faults) {
        const QStringList options = fault.options + kClockOption;
        for (const auto& [command, expect] : fault.outcomes)
            QTest::addRow("%s %s", fault.name.constData(), commandName(command))
                << options << fault.before << command << expect;
    }
}

void TestCliLineFaults::commandAfterLineFault() {
    QFETCH(QStringList, options);
    QFETCH(Before, before);
    QFETCH(Command, command);
    QFETCH(Expect, expect);
    EmulatorProcess emulator(options, deviceMemory());
    QVERIFY2(emulator.isReady(), qPrintable(emulator.errorString()));

    runBefore(before, emulator, m_dir);
    if (QTest::currentTestFailed())
        return;
    const int receivedBefore = int(emulator.receivedBytes().size());
    const CliRun run = m_outcome.run(command, expect, emulator);
    // A device that keeps sending is refused before any byte of the command goes out: at most
    // the probes of the step check reach it (when the emulator, starved on a busy machine,
    // lets the line fall quiet for a moment).
    if (before == Before::OneByte && run.code != kSuccess) {
        QVERIFY2(run.err.contains("без запроса") || run.err.contains("лишними"),
                 run.err.constData());
        const QByteArray after = emulator.receivedBytes().mid(receivedBefore);
        QCOMPARE(after, QByteArray(after.size(), 'V'));
    }
}

QTEST_GUILESS_MAIN(TestCliLineFaults)
#include "tst_cli_line_faults.moc"
