// Faults of the line between two commands, against every device command of the tool: the
// tail of an answer cut short, an answer later than the wait, bytes after an answer and a
// device that never stops sending. Each command ends with the right result or a clear
// failure, never with a wrong result reported as success.

#include "device_outcome.h"

#include "link/serial_link.h"
#include "support/emulator_process.h"
#include "support/scratch_folder.h"
#include "support/test_files.h"

#include <QTemporaryDir>
#include <QTest>

using namespace programmer;
using namespace programmer::cli;

namespace {

// What happened on the line before the command under test.
enum class Before {
    Nothing,
    ReadCutShort, // another program sent "R", took a few bytes and went away
    GivenUpProbe, // a probe whose answer came too late
    OneByte,      // one byte that sets a flooding device off
};

void runBefore(Before before, EmulatorProcess& emulator) {
    switch (before) {
    case Before::Nothing:
        return;
    case Before::ReadCutShort: {
        link::SerialLink other;
        other.setPortName(emulator.portName());
        other.open();
        other.write("R");
        QCOMPARE(other.read(20, 2000).size(), 20);
        other.close(); // the device goes on with the rest of its answer
        return;
    }
    case Before::GivenUpProbe: {
        const CliRun probe = runTool({"probe", "--port", emulator.portName()});
        QCOMPARE(probe.code, int(kDeviceFailure));
        return;
    }
    case Before::OneByte: {
        link::SerialLink other;
        other.setPortName(emulator.portName());
        other.open();
        other.write("x");
        QVERIFY(emulator.waitForReceived(1));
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
    struct Fault {
        const char* name;
        QStringList options;
        Before before;
        Expect probe, clock, read, write;
    };
    using E = Expect;
    const QList<Fault> faults{
        {"answer cut short, then",
         {"--pace"},
         Before::ReadCutShort,
         E::Right,
         E::Right,
         E::Right,
         E::Right},
        {"read paused 100 ms inside its answer, then",
         {"--pace", "--stall-read", "20,100"},
         Before::Nothing,
         E::Right,
         E::Right,
         E::Right,
         E::Right},
        {"answers 100 ms late",
         {"--pace", "--late", "100"},
         Before::Nothing,
         E::Right,
         E::Right,
         E::Right,
         E::Right},
        // Every command's answer comes later than the wait: the late answer of one command
        // passes the next one's step check, but no command takes it as its own answer (a
        // write may still succeed: a wrong echo only makes it send the byte again).
        {"answers later than the wait, after a probe given up",
         {"--pace", "--late", "200"},
         Before::GivenUpProbe,
         E::RightOrClear,
         E::Failure,
         E::Failure,
         E::RightOrClear},
        {"bytes after each answer",
         {"--pace", "--extra-bytes", "2"},
         Before::Nothing,
         E::Right,
         E::Failure,
         E::Failure,
         E::Failure},
        {"never stops sending",
         {"--flood"},
         Before::OneByte,
         E::Failure,
         E::Failure,
         E::Failure,
         E::Failure},
    };
    for (const Fault& fault : faults) {
        const QStringList options = fault.options + kClockOption;
        QTest::addRow("%s probe", fault.name)
            << options << fault.before << Command::Probe << fault.probe;
        QTest::addRow("%s clock get", fault.name)
            << options << fault.before << Command::ClockGet << fault.clock;
        QTest::addRow("%s read", fault.name)
            << options << fault.before << Command::Read << fault.read;
        QTest::addRow("%s write", fault.name)
            << options << fault.before << Command::Write << fault.write;
    }
}

void TestCliLineFaults::commandAfterLineFault() {
    QFETCH(QStringList, options);
    QFETCH(Before, before);
    QFETCH(Command, command);
    QFETCH(Expect, expect);
    EmulatorProcess emulator(options, deviceMemory());
    QVERIFY2(emulator.isReady(), qPrintable(emulator.errorString()));

    runBefore(before, emulator);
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
