// The emulator's faults of an answer's timing and length, on a real pseudo-terminal: an
// answer later than the link waits, bytes after each answer, a pause inside the image read.

#include "image_write.h"
#include "support/emulator_process.h"
#include "support/pty_client.h"

#include <QTest>

namespace {

constexpr int kAnswerMs = 2000;

} // namespace

class TestEmulatorAnswerFaults : public QObject {
    Q_OBJECT

private slots:
    void lateFirstAnswerOfEachCommand();
    void extraBytesAfterEachAnswer_data();
    void extraBytesAfterEachAnswer();
    void readPausesBeforeAPosition();
};

// --late holds the first answer of each command, and only that: the echoes after the first
// of an image write come at once.
void TestEmulatorAnswerFaults::lateFirstAnswerOfEachCommand() {
    EmulatorProcess device({"--late", "300"});
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
    PtyClient port(device.portName());
    QVERIFY(port.isOpen());
    QVERIFY(port.write("V"));
    QCOMPARE(port.read(1, 100), QByteArray());
    QCOMPARE(port.read(1, kAnswerMs), QByteArray("V"));
    QVERIFY(port.write("W\x11"));
    QCOMPARE(port.read(1, 100), QByteArray());
    QCOMPARE(port.read(1, kAnswerMs), QByteArray("\x11"));
    QVERIFY(port.write("N\x22"));
    QCOMPARE(port.read(1, 250), QByteArray("\x22"));
}

void TestEmulatorAnswerFaults::extraBytesAfterEachAnswer_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("probe") << QByteArray("V") << QByteArray("V");
    QTest::newRow("clock query") << QByteArray("t") << QByteArray("\x01\x02\x03\x04", 4);
    QTest::newRow("echo") << QByteArray("W\x33") << QByteArray("\x33");
}

// Each answer goes on with bytes that are not its own: the last byte XOR 0x5A.
void TestEmulatorAnswerFaults::extraBytesAfterEachAnswer() {
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, answer);
    EmulatorProcess device({"--extra-bytes", "2", "--clock", "1,2,3,4"});
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
    PtyClient port(device.portName());
    QVERIFY(port.isOpen());
    QVERIFY(port.write(command));
    const char extra = char(answer.back() ^ 0x5A);
    QCOMPARE(port.read(answer.size() + 2, kAnswerMs), answer + extra + extra);
}

// The answer to "R" stops before image byte 20 and goes on after the pause.
void TestEmulatorAnswerFaults::readPausesBeforeAPosition() {
    EmulatorProcess device({"--stall-read", "20,400"}, countingImage());
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
    PtyClient port(device.portName());
    QVERIFY(port.isOpen());
    QVERIFY(port.write("R"));
    QCOMPARE(port.read(20, kAnswerMs), countingImage().left(20));
    QCOMPARE(port.read(1, 100), QByteArray());
    QCOMPARE(port.read(236, kAnswerMs), countingImage().mid(20));
}

QTEST_GUILESS_MAIN(TestEmulatorAnswerFaults)
#include "tst_emulator_answer_faults.moc"
