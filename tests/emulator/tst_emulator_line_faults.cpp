// The emulator's faults of the line and of the device's place in the protocol, on a real
// pseudo-terminal: a device that sends its bytes far apart, another sender on the line, a
// device left inside an image write, an echo that comes twice and an image byte that the
// line corrupts on its way to the device.

#include "image_write.h"
#include "support/raw_device.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>

namespace {

constexpr int kAnswerMs = 2000;
constexpr int kQuietMs = 100; // a line silent this long has nothing more to say

} // namespace

class TestEmulatorLineFaults : public QObject {
    Q_OBJECT

private slots:
    void spacedBytes_data();
    void spacedBytes();
    void chatterComesUnasked();
    void startsInsideAWrite_data();
    void startsInsideAWrite();
    void imageByteFaults_data();
    void imageByteFaults();
};

void TestEmulatorLineFaults::spacedBytes_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("probes back to back") << QByteArray("VV") << QByteArray("VV");
    QTest::newRow("clock query") << QByteArray("t") << QByteArray("\x01\x02\x03\x04", 4);
    QTest::newRow("start of a read") << QByteArray("R") << countingImage().left(8);
}

// Byte k of what the device sends comes no sooner than k spacings after the command went,
// within an answer and from one answer to the next. Only the lower bound is checked: a busy
// machine makes every byte later, never sooner.
void TestEmulatorLineFaults::spacedBytes() {
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, answer);
    constexpr int kSpacingMs = 30;
    RawDevice device({QStringLiteral("--spacing"), QString::number(kSpacingMs),
                      QStringLiteral("--clock"), QStringLiteral("1,2,3,4")},
                     countingImage());
    VERIFY_STARTED(device);
    PtyClient& port = device.port;

    QElapsedTimer timer;
    timer.start();
    QVERIFY(port.write(command));
    QByteArray received;
    for (int k = 0; k < answer.size(); ++k) {
        received += port.read(1, kAnswerMs);
        QCOMPARE(received.size(), k + 1);
        const qint64 leastMs = qint64(k) * kSpacingMs - 1;
        QVERIFY2(timer.elapsed() >= leastMs,
                 qPrintable(QStringLiteral("byte %1 after %2 ms").arg(k).arg(timer.elapsed())));
    }
    QCOMPARE(received, answer);
}

// From the start a byte comes every period unasked, counting up, never more than the time
// since the start allows; a probe in between is still answered.
void TestEmulatorLineFaults::chatterComesUnasked() {
    constexpr int kPeriodMs = 20;
    constexpr int kWindowMs = 400;
    QElapsedTimer sinceStart;
    sinceStart.start();
    RawDevice device({QStringLiteral("--chatter"), QString::number(kPeriodMs)});
    VERIFY_STARTED(device);
    PtyClient& port = device.port;

    const QByteArray chatter = port.read(1000, kWindowMs);
    const qint64 mostBytes = sinceStart.elapsed() / kPeriodMs + 1;
    QVERIFY2(chatter.size() >= kWindowMs / kPeriodMs / 2 && chatter.size() <= mostBytes,
             qPrintable(QStringLiteral("%1 bytes").arg(chatter.size())));
    QCOMPARE(chatter, countingImage().left(chatter.size()));

    // While the count is below "V" (0x56), a "V" can only be the answer.
    QVERIFY(port.write("V"));
    int next = int(chatter.size());
    const QDeadlineTimer deadline(kAnswerMs);
    QByteArray byte;
    while (byte != "V" && next < 'V' && !deadline.hasExpired()) {
        byte = port.read(1, int(deadline.remainingTime()));
        if (byte.size() == 1 && quint8(byte[0]) == quint8(next))
            ++next;
        else
            QCOMPARE(byte, QByteArray("V"));
    }
    QCOMPARE(byte, QByteArray("V"));
}

void TestEmulatorLineFaults::startsInsideAWrite_data() {
    QTest::addColumn<int>("position");
    QTest::newRow("at the first byte") << 0;
    QTest::newRow("midway") << 100;
    QTest::newRow("at the last byte") << 255;
}

// The device starts at the given position of a write: a probe is echoed as an image byte,
// "N" stores it without an answer, and the write ends after the last position as any other,
// leaving the positions before as they were.
void TestEmulatorLineFaults::startsInsideAWrite() {
    QFETCH(int, position);
    const QByteArray initial(256, char(0xA5));
    RawDevice device({QStringLiteral("--start-in-write"), QString::number(position)}, initial);
    VERIFY_STARTED(device);
    PtyClient& port = device.port;

    QVERIFY(port.write("V"));
    QCOMPARE(port.read(1, kAnswerMs), QByteArray("V"));
    QVERIFY(port.write("N"));
    QCOMPARE(port.read(1, kQuietMs), QByteArray());
    const QByteArray image = countingImage();
    QVERIFY(sendImageBytes(port, image, position + 1, 256));

    const QByteArray expected = initial.left(position) + "V" + image.mid(position + 1);
    QVERIFY(device.emulator.waitForMemory(expected));
    QVERIFY(port.write("R"));
    QCOMPARE(port.read(256, kAnswerMs), expected);
}

// Image byte 3 (0x03) is sent `sends` times, then accepted. A garbled byte is what the device
// holds and echoes, unlike a wrong echo; a resend comes through as sent.
void TestEmulatorLineFaults::imageByteFaults_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("sends");
    QTest::addColumn<QByteArray>("echoes");
    QTest::addColumn<int>("stored");
    QTest::newRow("double echo") << "--double-echo" << 1 << QByteArray("\x03\x03") << 0x03;
    QTest::newRow("double echo, then a resend")
        << "--double-echo" << 2 << QByteArray("\x03\x03\x03") << 0x03;
    QTest::newRow("garbled") << "--garble" << 1 << QByteArray("\xFC") << 0xFC;
    QTest::newRow("garbled, then a resend") << "--garble" << 2 << QByteArray("\xFC\x03") << 0x03;
    QTest::newRow("wrong echo") << "--wrong-echo" << 1 << QByteArray("\xFC") << 0x03;
}

void TestEmulatorLineFaults::imageByteFaults() {
    QFETCH(QString, option);
    QFETCH(int, sends);
    QFETCH(QByteArray, echoes);
    QFETCH(int, stored);
    constexpr int kPosition = 3;
    RawDevice device({option, QString::number(kPosition)});
    VERIFY_STARTED(device);
    PtyClient& port = device.port;

    const QByteArray image = countingImage();
    QVERIFY(port.write("W"));
    QVERIFY(sendImageBytes(port, image, 0, kPosition));
    QVERIFY(port.write(image.mid(kPosition, 1).repeated(sends)));
    QCOMPARE(port.read(echoes.size(), kAnswerMs), echoes);
    QCOMPARE(port.read(1, kQuietMs), QByteArray());
    QVERIFY(port.write("N"));
    QVERIFY(sendImageBytes(port, image, kPosition + 1, 256));

    QByteArray expected = image;
    expected[kPosition] = char(stored);
    QVERIFY(device.emulator.waitForMemory(expected));
}

QTEST_GUILESS_MAIN(TestEmulatorLineFaults)
#include "tst_emulator_line_faults.moc"
