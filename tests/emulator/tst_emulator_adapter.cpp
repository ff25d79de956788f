// The emulator's model of a USB serial adapter and of the device's turnaround, measured
// through a real pseudo-terminal. The bounds are generous: this checks behaviour, speed is
// measured in the benchmarks.

#include "support/raw_device.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

namespace {

constexpr int kProbes = 10;
constexpr double kSlackMs = 100; // what a busy machine may add to a single answer
constexpr double kByteMs = 1.0417;

QByteArray memoryPattern() {
    QByteArray bytes(256, '\0');
    for (int k = 0; k < 256; ++k)
        bytes[k] = char(k * 37 + 11);
    return bytes;
}

double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

class TestEmulatorAdapter : public QObject {
    Q_OBJECT

private slots:
    void probeAnswerDelay_data();
    void probeAnswerDelay();
    void fullPacketGoesAtOnce();
    void pacedReadKeepsLineTime_data();
    void pacedReadKeepsLineTime();
};

// Probes sent one right after the answer to the previous one, so each is sent just after a
// release. With a latency timer the answer waits for the next tick; it never comes sooner
// than the turnaround; jitter spreads the answers.
void TestEmulatorAdapter::probeAnswerDelay_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("medianLowMs");
    QTest::addColumn<double>("medianHighMs");
    QTest::addColumn<double>("spreadMs"); // the least difference of slowest and fastest

    auto row = [](const char* name, const char* options, double low, double high,
                  double spread = 0) {
        QTest::newRow(name) << QString::fromLatin1(options).split(' ') << low << high << spread;
    };
    row("latency 16", "--latency 16", 10, 21);
    row("latency 16, jitter 8", "--latency 16 --jitter 8", 6, 29);
    row("jitter 30", "--jitter 30", 0, 35, 5);
    row("turnaround 20", "--turnaround 20", 20, 25);
    row("turnaround 5, latency 16", "--turnaround 5 --latency 16", 10, 21);
    row("paced", "--pace", 2 * kByteMs, 7);
    row("paced, latency 1", "--pace --latency 1", 2 * kByteMs, 8);
}

void TestEmulatorAdapter::probeAnswerDelay() {
    QFETCH(QStringList, options);
    QFETCH(double, medianLowMs);
    QFETCH(double, medianHighMs);
    QFETCH(double, spreadMs);
    RawDevice device(options);
    VERIFY_STARTED(device);
    PtyClient& port = device.port;

    // The first probe goes at a random moment of the timer; it only sets the rhythm.
    QVERIFY(port.write("V"));
    QCOMPARE(port.read(1, 2000), QByteArray("V"));
    std::vector<double> delays;
    for (int probe = 0; probe < kProbes; ++probe) {
        QElapsedTimer timer;
        timer.start();
        QVERIFY(port.write("V"));
        QCOMPARE(port.read(1, 2000), QByteArray("V"));
        delays.push_back(elapsedMs(timer));
    }
    std::sort(delays.begin(), delays.end());
    const double median = delays[delays.size() / 2];
    QString seen;
    for (const double delay : delays)
        seen += QString::number(delay, 'f', 1) + QLatin1Char(' ');
    QVERIFY2(median >= medianLowMs && median <= medianHighMs, qPrintable(seen));
    QVERIFY2(delays.back() <= medianHighMs + kSlackMs, qPrintable(seen));
    QVERIFY2(delays.back() - delays.front() >= spreadMs, qPrintable(seen));
}

// With a long latency timer that started as the port was named, the 256 bytes of a memory
// read go as four full packets of 62 at once; the last 8 wait for the tick.
void TestEmulatorAdapter::fullPacketGoesAtOnce() {
    constexpr int kLatencyMs = 300;
    const QByteArray memory = memoryPattern();
    EmulatorProcess device({QStringLiteral("--latency"), QString::number(kLatencyMs)}, memory);
    VERIFY_STARTED(device);
    QElapsedTimer sinceStart;
    sinceStart.start();
    PtyClient port(device.portName());
    QVERIFY(port.isOpen());

    QVERIFY(port.write("R"));
    const QByteArray packets = port.read(4 * 62, kLatencyMs / 2);
    QCOMPARE(packets, memory.left(4 * 62));
    const QByteArray rest = port.read(8, kLatencyMs + int(kSlackMs));
    const double restMs = elapsedMs(sinceStart);
    QCOMPARE(rest, memory.mid(4 * 62));
    QVERIFY2(restMs >= kLatencyMs - kSlackMs, qPrintable(QString::number(restMs)));
}

// However the adapter holds bytes back, none arrives before its time on the line: a paced
// memory read takes at least the line time of "R" and 256 bytes, and keeps the byte order.
void TestEmulatorAdapter::pacedReadKeepsLineTime_data() {
    QTest::addColumn<QStringList>("options");
    auto row = [](const char* name, const char* options) {
        QTest::newRow(name) << QString::fromLatin1(options).split(' ');
    };
    row("paced", "--pace");
    row("latency 1", "--pace --latency 1");
    row("latency 16, jitter 5", "--pace --latency 16 --jitter 5");
    row("turnaround 3", "--pace --turnaround 3");
}

void TestEmulatorAdapter::pacedReadKeepsLineTime() {
    QFETCH(QStringList, options);
    const QByteArray memory = memoryPattern();
    RawDevice device(options, memory);
    VERIFY_STARTED(device);
    PtyClient& port = device.port;

    QElapsedTimer timer;
    timer.start();
    QVERIFY(port.write("R"));
    QCOMPARE(port.read(256, 3000), memory);
    const double lineMs = 257 * kByteMs;
    QVERIFY2(elapsedMs(timer) >= lineMs, qPrintable(QString::number(elapsedMs(timer))));
}

QTEST_GUILESS_MAIN(TestEmulatorAdapter)
#include "tst_emulator_adapter.moc"
