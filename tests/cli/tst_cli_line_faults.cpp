// Faults of the line between two commands, against every device command of the tool: the
// tail of an answer cut short, an answer later than the wait, bytes after an answer and a
// device that never stops sending. Each command ends with the right result or a clear
// failure, never with a wrong result reported as success.

#include "cli_runner.h"

#include "link/serial_link.h"
#include "support/emulator_process.h"
#include "support/scratch_folder.h"
#include "support/test_files.h"

#include <QTemporaryDir>
#include <QTest>

using namespace programmer;
using namespace programmer::cli;

namespace {

// The device's memory and the image written to it: every byte differs from its neighbours
// and from the other's.
QByteArray deviceMemory() {
    QByteArray bytes(256, '\0');
    for (int k = 0; k < 256; ++k)
        bytes[k] = char((k * 7 + 3) & 0xFF);
    return bytes;
}

QByteArray writtenImage() {
    QByteArray bytes(256, '\0');
    for (int k = 0; k < 256; ++k)
        bytes[k] = char((k * 37 + 11) & 0xFF);
    return bytes;
}

const QStringList kClock{"--clock", "4,7,3,0"};
const QString kClockText = QStringLiteral("Пт 07:03:00\n");

// What happened on the line before the command under test.
enum class Before {
    Nothing,
    ReadCutShort, // another program sent "R", took a few bytes and went away
    GivenUpProbe, // a probe whose answer came too late
    OneByte,      // one byte that sets a flooding device off
};

enum class Command { Probe, ClockGet, Read, Write };

enum class Expect {
    Right,        // exit 0 with the device's own answer
    Failure,      // exit 3 with a message, and no result
    RightOrClear, // either of them (the write to a device that adds bytes to every echo)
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
        {"read paused past its wait, then",
         {"--pace", "--stall-read", "20,100"},
         Before::Nothing,
         E::Right,
         E::Right,
         E::Failure,
         E::Right},
        {"answers 100 ms late",
         {"--pace", "--late", "100"},
         Before::Nothing,
         E::Right,
         E::Right,
         E::Right,
         E::Right},
        {"answers later than the wait, after a probe given up",
         {"--pace", "--late", "200"},
         Before::GivenUpProbe,
         E::Failure,
         E::Failure,
         E::Failure,
         E::Failure},
        {"bytes after each answer",
         {"--pace", "--extra-bytes", "2"},
         Before::Nothing,
         E::Right,
         E::Failure,
         E::Failure,
         E::RightOrClear},
        {"never stops sending",
         {"--flood"},
         Before::OneByte,
         E::Failure,
         E::Failure,
         E::Failure,
         E::Failure},
    };
    for (const Fault& fault : faults) {
        const QStringList options = fault.options + kClock;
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
    const QString port = emulator.portName();

    runBefore(before, emulator);
    if (QTest::currentTestFailed())
        return;
    const int receivedBefore = int(emulator.receivedBytes().size());

    QVERIFY(writeFile(path("source.cff"), writtenImage()));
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
    case Command::Write:
        run = runTool({"write", path("source.cff"), "--port", port, "--quiet"});
        break;
    }
    const QString context = QStringLiteral("exit %1, stdout «%2», stderr «%3»")
                                .arg(run.code)
                                .arg(QString::fromUtf8(run.out), QString::fromUtf8(run.err));

    // Whatever the result, a success carries the device's own answer.
    if (run.code == kSuccess) {
        QVERIFY2(expect != Expect::Failure, qPrintable(context));
        switch (command) {
        case Command::Probe:
            QVERIFY2(run.out.contains("устройство ответило"), qPrintable(context));
            break;
        case Command::ClockGet:
            QCOMPARE(QString::fromUtf8(run.out), kClockText);
            break;
        case Command::Read:
            QCOMPARE(readFile(path("read.cff")), deviceMemory());
            break;
        case Command::Write:
            QVERIFY2(emulator.waitForMemory(writtenImage()), qPrintable(context));
            break;
        }
        return;
    }
    QVERIFY2(expect != Expect::Right, qPrintable(context));
    QCOMPARE(run.code, int(kDeviceFailure));
    QVERIFY2(!run.err.isEmpty(), qPrintable(context));
    QVERIFY2(!QFile::exists(path("read.cff")), qPrintable(context));
    if (command == Command::ClockGet)
        QVERIFY2(run.out.isEmpty(), qPrintable(context));
    if (command == Command::Write)
        QVERIFY2(!run.out.contains("записано"), qPrintable(context));
    // A device that keeps sending is refused before any byte of the command goes out.
    if (before == Before::OneByte) {
        QVERIFY2(run.err.contains("без запроса"), qPrintable(context));
        QCOMPARE(int(emulator.receivedBytes().size()), receivedBefore);
    }
}

QTEST_GUILESS_MAIN(TestCliLineFaults)
#include "tst_cli_line_faults.moc"
