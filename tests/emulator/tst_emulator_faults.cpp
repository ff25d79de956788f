// The emulator's own behaviour on a real pseudo-terminal: it stops while nobody reads,
// stuck memory bytes, an unfinished image write after a silence, and a device that never
// stops talking.

#include "image_write.h"
#include "support/raw_device.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

constexpr int kAnswerMs = 2000;
constexpr int kStopMs = 1000;

} // namespace

class TestEmulatorFaults : public QObject {
    Q_OBJECT

private slots:
    void stopsWhileNobodyReads_data();
    void stopsWhileNobodyReads();
    void stuckBytesIgnoreWrites();
    void unfinishedWriteAfterSilence_data();
    void unfinishedWriteAfterSilence();
    void floodKeepsSending_data();
    void floodKeepsSending();
};

// The client sends and never reads, so the emulator's answers fill the line; it must still
// take every byte and stop at once on SIGTERM.
void TestEmulatorFaults::stopsWhileNobodyReads_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("memory reads") << QStringList() << QByteArray(2000, 'R');
    QTest::newRow("paced memory reads")
        << QStringList{QStringLiteral("--pace")} << QByteArray(300, 'R');
    QTest::newRow("flood") << QStringList{QStringLiteral("--flood")} << QByteArray("V");
    QTest::newRow("chatter") << QStringList{QStringLiteral("--chatter"), QStringLiteral("1")}
                             << QByteArray("V");
    QTest::newRow("adapter model") << QStringList{QStringLiteral("--latency"), QStringLiteral("16"),
                                                  QStringLiteral("--jitter"), QStringLiteral("5")}
                                   << QByteArray(2000, 'R');
}

void TestEmulatorFaults::stopsWhileNobodyReads() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, sent);
    RawDevice device(options);
    VERIFY_STARTED(device);
    PtyClient& port = device.port;
    QVERIFY(port.write(sent));
    QVERIFY(device.emulator.waitForReceived(int(sent.size()), 5000));
    QVERIFY(device.emulator.stop(kStopMs));
}

// Stuck bytes show their value from the start, and a write echoes and completes as usual
// but leaves them as they are.
void TestEmulatorFaults::stuckBytesIgnoreWrites() {
    const QByteArray initial(256, char(0xFF));
    RawDevice device({QStringLiteral("--stuck"), QStringLiteral("5=170"), QStringLiteral("--stuck"),
                      QStringLiteral("200=0")},
                     initial);
    VERIFY_STARTED(device);
    PtyClient& port = device.port;

    QByteArray expected = initial;
    expected[5] = char(170);
    expected[200] = char(0);
    QVERIFY(port.write("R"));
    QCOMPARE(port.read(256, kAnswerMs), expected);

    const QByteArray image = countingImage();
    QVERIFY(port.write("W"));
    QVERIFY(sendImageBytes(port, image, 0, 256));
    expected = image;
    expected[5] = char(170);
    expected[200] = char(0);
    QVERIFY(device.emulator.waitForMemory(expected));
    QVERIFY(port.write("R"));
    QCOMPARE(port.read(256, kAnswerMs), expected);
}

// After part of an image write and a silence, a "t" is either the next image byte (echoed;
// the device stays in the write, as the real one does) or, with --abandon-write-after, a
// clock query again.
void TestEmulatorFaults::unfinishedWriteAfterSilence_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("stays in the write") << QStringList() << QByteArray("t");
    QTest::newRow("abandoned") << QStringList{QStringLiteral("--abandon-write-after"),
                                              QStringLiteral("50")}
                               << QByteArray("\x01\x02\x03\x04");
}

void TestEmulatorFaults::unfinishedWriteAfterSilence() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, answer);
    RawDevice device(options << QStringLiteral("--clock") << QStringLiteral("1,2,3,4"));
    VERIFY_STARTED(device);
    PtyClient& port = device.port;

    QByteArray image = countingImage();
    QVERIFY(port.write("W"));
    QVERIFY(sendImageBytes(port, image, 0, 10));
    // The silence itself is what is tested: nothing may come during it.
    QCOMPARE(port.read(1, 300), QByteArray());
    QVERIFY(port.write("t"));
    QCOMPARE(port.read(4, 300), answer);
    if (answer.size() == 1) {
        // The write goes on: "t" is stored at position 10 and the rest follows.
        image[10] = 't';
        QVERIFY(port.write("N"));
        QVERIFY(sendImageBytes(port, image, 11, 256));
        QVERIFY(device.emulator.waitForMemory(image));
    }
}

// Once a byte came in, the stream never ends: far more than any buffer holds, in order.
void TestEmulatorFaults::floodKeepsSending_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lineMs"); // the least time the count takes on the line
    QTest::newRow("as fast as read") << QStringList{QStringLiteral("--flood")} << (1 << 20) << 0;
    QTest::newRow("paced") << QStringList{QStringLiteral("--flood"), QStringLiteral("--pace")}
                           << 300 << 312;
    QTest::newRow("through the adapter")
        << QStringList{QStringLiteral("--flood"), QStringLiteral("--latency"), QStringLiteral("16")}
        << (1 << 20) << 0;
}

void TestEmulatorFaults::floodKeepsSending() {
    QFETCH(QStringList, options);
    QFETCH(int, count);
    QFETCH(int, lineMs);
    RawDevice device(options);
    VERIFY_STARTED(device);
    PtyClient& port = device.port;

    QElapsedTimer timer;
    timer.start();
    QVERIFY(port.write("V"));
    const QByteArray stream = port.read(count, 10000);
    QCOMPARE(stream.size(), count);
    QVERIFY2(timer.elapsed() >= lineMs, qPrintable(QString::number(timer.elapsed())));
    int outOfOrder = -1;
    for (int k = 0; k < count && outOfOrder < 0; ++k)
        if (quint8(stream[k]) != quint8(k))
            outOfOrder = k;
    QCOMPARE(outOfOrder, -1);
}

QTEST_GUILESS_MAIN(TestEmulatorFaults)
#include "tst_emulator_faults.moc"
