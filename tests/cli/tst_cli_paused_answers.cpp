// Devices that pause inside an answer, against every device command of the tool: a pause
// of up to 100 ms between two bytes of an answer is taken in its stride; a longer one fails
// the command it interrupts, and the rest of that answer, which the device sends after any
// quiet time, never passes for the answer of a later command.

#include "device_outcome.h"

#include <QElapsedTimer>
#include <QTest>

using namespace programmer;
using namespace programmer::cli;

class TestCliPausedAnswers : public QObject {
    Q_OBJECT

private slots:
    void init();
    void commandAfterPausedRead_data();
    void commandAfterPausedRead();
    void deviceIsReachedAgainAfterALongPause();

private:
    QString path(const QString& name) const { return m_dir.path(name); }
    ScratchFolder m_dir;
    DeviceOutcome m_outcome{m_dir};
};

void TestCliPausedAnswers::init() {
    QVERIFY(m_dir.renew());
}

void TestCliPausedAnswers::commandAfterPausedRead_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<Command>("command");
    const QList<std::pair<const char*, int>> positions{
        {"first byte", 0}, {"middle", 128}, {"last byte", 255}};
    const QList<std::pair<const char*, Command>> commands{{"read", Command::Read},
                                                          {"read --json", Command::ReadJson},
                                                          {"write", Command::Write},
                                                          {"clock get", Command::ClockGet}};
    for (const auto& [where, position] : positions)
        for (const int pauseMs : {40, 60, 100, 300, 400, 1000})
            for (const auto& [name, command] : commands)
                QTest::addRow("pause of %d ms before the %s, then %s", pauseMs, where, name)
                    << position << pauseMs << command;
}

// A read whose answer pauses: up to 100 ms inside an answer is taken whole; a longer pause
// fails the read, and the rest of that answer, which comes after any quiet time, never
// passes for the answer of the command that follows.
void TestCliPausedAnswers::commandAfterPausedRead() {
    QFETCH(int, position);
    QFETCH(int, pauseMs);
    QFETCH(Command, command);
    const bool tolerated = pauseMs <= 100;
    EmulatorProcess emulator(
        QStringList{"--stall-read", QStringLiteral("%1,%2").arg(position).arg(pauseMs)} +
            kClockOption,
        deviceMemory());
    QVERIFY2(emulator.isReady(), qPrintable(emulator.errorString()));

    m_outcome.run(Command::Read, tolerated ? Expect::Right : Expect::Failure, emulator);
    if (QTest::currentTestFailed())
        return;
    m_outcome.run(command, tolerated ? Expect::Right : Expect::RightOrClear, emulator);
}

// Once the rest of a paused answer has come, the device is reached again: commands on the
// way fail, none reports other bytes, and a later one gets the device's own answer.
void TestCliPausedAnswers::deviceIsReachedAgainAfterALongPause() {
    EmulatorProcess emulator(QStringList{"--stall-read", "128,1000"} + kClockOption,
                             deviceMemory());
    QVERIFY2(emulator.isReady(), qPrintable(emulator.errorString()));
    m_outcome.run(Command::Read, Expect::Failure, emulator);
    QElapsedTimer timer;
    timer.start();
    for (int failures = 1;; ++failures) {
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(failures)));
        const CliRun run = m_outcome.run(Command::ClockGet, Expect::RightOrClear, emulator);
        if (QTest::currentTestFailed() || run.code == kSuccess)
            break;
    }
}

QTEST_GUILESS_MAIN(TestCliPausedAnswers)
#include "tst_cli_paused_answers.moc"
