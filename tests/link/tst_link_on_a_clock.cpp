// The link's own behaviour on a scripted line with a clock of the test's: the step check and
// its waits, the end of an answer judged against the device's pace, a talking line refused,
// the write's echoes kept in step and proven by reading back, a device inside an earlier
// write, the stop. Each case is seconds of line time that runs in milliseconds; the times
// checked are the line's own clock, never the machine's.

#include "scripted_line.h"

#include "link/device.h"
#include "link/protocol.h"

#include <QTest>

#include <cmath>

#include <atomic>

using namespace programmer;
using namespace programmer::link;
using programmer::test::LineTiming;
using programmer::test::ScriptedLine;

Q_DECLARE_METATYPE(emulator::Options)
Q_DECLARE_METATYPE(LineTiming)

namespace {

emulator::Memory pattern(int factor, int offset) {
    emulator::Memory memory{};
    for (std::size_t k = 0; k < memory.size(); ++k)
        memory[k] = std::uint8_t((int(k) * factor + offset) & 0xFF);
    return memory;
}

image::Image asImage(const emulator::Memory& memory) {
    image::Image image{};
    std::copy(memory.begin(), memory.end(), image.begin());
    return image;
}

// The written image: every byte differs from its neighbours but from 200 on, where all are 0,
// as the end of every settings file is.
image::Image writtenImage() {
    image::Image image = asImage(pattern(37, 11));
    std::fill(image.begin() + 200, image.end(), 0);
    return image;
}

emulator::Options withClock(emulator::Options options) {
    options.clock = {4, 7, 3, 0};
    return options;
}

// What the link sends for a write whose every echo came right the first time.
std::string writeTraffic(const image::Image& image) {
    std::string bytes("W");
    for (const std::uint8_t byte : image)
        bytes += std::string(1, char(byte)) + "N";
    return bytes;
}

constexpr double kWriteLineMs = 3 * 256 * 1.04;

struct Opened {
    ScriptedLine line;
    std::unique_ptr<Link> link;
    Opened(const emulator::Options& options, const emulator::Memory& memory,
           const LineTiming& timing)
        : line(options, memory, timing), link(line.makeLink()) {
        link->open();
    }
};

template <class Error, class Work> QString errorOf(const Work& work) {
    try {
        work();
    } catch (const Error& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

class TestLinkOnAClock : public QObject {
    Q_OBJECT

private slots:
    void probe_data();
    void probe();
    void talkerIsNeverTheDevice_data();
    void talkerIsNeverTheDevice();
    void healthyDeviceOnABusyComputer_data();
    void healthyDeviceOnABusyComputer();
    void readAtTheDevicesPace_data();
    void readAtTheDevicesPace();
    void writeStaysInStep_data();
    void writeStaysInStep();
    void deviceInsideItsWriteIsRefused_data();
    void deviceInsideItsWriteIsRefused();
    void unprovenWriteSaysWhereItDiffers();
    void stopEndsTheExchangeAtOnce();
};

void TestLinkOnAClock::probe_data() {
    QTest::addColumn<emulator::Options>("options");
    QTest::addColumn<LineTiming>("timing");
    QTest::addColumn<int>("answered"); // 1 yes, 0 no, -1 refused
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<double>("atMostMs");
    emulator::Options silent, late, extra, inside;
    silent.silent = true;
    late.lateMs = 100;
    extra.extraBytes = 2;
    inside.startInWrite = 3;
    LineTiming chatter30, chatter5;
    chatter30.chatterMs = 30;
    chatter5.chatterMs = 5;
    // Two probes and a quiet line twice as long as the second answer took.
    QTest::newRow("a device") << emulator::Options{} << LineTiming{} << 1 << "" << 16.0;
    QTest::newRow("silent: given up after the first byte's wait")
        << silent << LineTiming{} << 0 << "" << double(protocol::kFirstByteWait) + 1;
    // Both delays are taken for the line's pace: the quiet after them outlasts them.
    QTest::newRow("answers 100 ms late") << late << LineTiming{} << 1 << "" << 500.0;
    LineTiming held16;
    held16.heldMs = 16;
    QTest::newRow("behind an adapter that holds bytes up to 16 ms")
        << emulator::Options{} << held16 << 1 << "" << 120.0;
    LineTiming browser;
    browser.heldMs = 20;
    browser.portHeldMs = 20;
    QTest::newRow("behind a browser's port that holds bytes up to 20 ms")
        << emulator::Options{} << browser << 1 << "" << 200.0;
    QTest::newRow("inside an earlier write: it echoes")
        << inside << LineTiming{} << 1 << "" << 16.0;
    QTest::newRow("bytes after each answer") << extra << LineTiming{} << -1 << "лишними" << 1000.0;
    QTest::newRow("another sender every 5 ms, no device")
        << silent << chatter5 << -1 << "без запроса" << 3000.0;
    QTest::newRow("another sender every 30 ms, no device")
        << silent << chatter30 << -1 << "без запроса" << 1000.0;
}

// What the step check makes of a line, and how long it takes on the line's own clock.
void TestLinkOnAClock::probe() {
    QFETCH(emulator::Options, options);
    QFETCH(LineTiming, timing);
    QFETCH(int, answered);
    QFETCH(QString, refusal);
    QFETCH(double, atMostMs);
    Opened device(options, {}, timing);
    int outcome = -1;
    const QString error =
        errorOf<TransferError>([&] { outcome = link::probe(*device.link) ? 1 : 0; });
    QCOMPARE(outcome, answered);
    QVERIFY2(refusal.isEmpty() ? error.isEmpty() : error.contains(refusal), qPrintable(error));
    QVERIFY2(device.line.nowMs() <= atMostMs, qPrintable(QString::number(device.line.nowMs())));
    if (answered == 1)
        QVERIFY(device.link->inStep());
}

void TestLinkOnAClock::talkerIsNeverTheDevice_data() {
    QTest::addColumn<double>("paceMs");
    QTest::addColumn<double>("busyMs");
    QTest::addColumn<double>("heldMs");
    QTest::addColumn<double>("portHeldMs");
    for (const double pace : {3.0, 10.0, 30.0, 50.0, 100.0, 140.0, 200.0, 400.0})
        for (const double busy : {0.0, 10.0, 40.0, 120.0})
            QTest::addRow("a byte every %g ms, the program held up to %g ms", pace, busy)
                << pace << busy << 0.0 << 0.0;
    // An adapter's latency timer or a relay holds each byte for a while: a talker's byte may
    // be on its way, unseen, when the first probe goes out.
    for (const double pace : {10.0, 30.0, 100.0, 140.0, 200.0})
        for (const double held : {8.0, 16.0})
            QTest::addRow("a byte every %g ms, each held up to %g ms on its way", pace, held)
                << pace << 0.0 << held << 0.0;
    // A browser hands bytes over later still, and its port says by how much.
    for (const double pace : {10.0, 30.0, 100.0, 140.0, 200.0})
        QTest::addRow("a byte every %g ms, each held up to 30 ms by a port that says 20", pace)
            << pace << 0.0 << 30.0 << 20.0;
}

// Another instrument on the line, no device: whatever its pace and however late the program
// wakes, no command takes its bytes for an answer, and each is refused within a second of
// line time. Each row tries many schedules of the program's hold-ups.
void TestLinkOnAClock::talkerIsNeverTheDevice() {
    QFETCH(double, paceMs);
    QFETCH(double, busyMs);
    QFETCH(double, heldMs);
    QFETCH(double, portHeldMs);
    emulator::Options silent;
    silent.silent = true;
    for (unsigned seed = 1; seed <= 25; ++seed) {
        LineTiming timing;
        timing.chatterMs = paceMs;
        timing.busyMs = busyMs;
        timing.busySeed = seed;
        timing.heldMs = heldMs;
        timing.heldSeed = seed;
        timing.portHeldMs = portHeldMs;
        // Where a held talker's bytes fall against the probes: another phase for each seed.
        if (heldMs > 0)
            timing.chatterFirstMs = std::fmod(seed * 7.3, paceMs);
        const QString where = QStringLiteral("seed %1").arg(seed);
        {
            Opened line(silent, {}, timing);
            bool answered = false;
            errorOf<TransferError>([&] { answered = link::probe(*line.link); });
            QVERIFY2(!answered, qPrintable(where));
            // Within a second on a computer as busy as the tests make it (two spinning
            // processes per core hold a program up to some 40 ms); a program held up to
            // 120 ms at every step takes longer to see a slow talker's third byte.
            const double limitMs = busyMs <= 40 ? 1000 : 2000;
            QVERIFY2(line.line.nowMs() <= limitMs,
                     qPrintable(where + QStringLiteral(", %1 ms").arg(line.line.nowMs())));
        }
        {
            Opened line(silent, {}, timing);
            std::optional<ClockReading> clock;
            errorOf<TransferError>([&] { clock = queryClock(*line.link); });
            QVERIFY2(!clock, qPrintable(where));
        }
        {
            Opened line(silent, {}, timing);
            const QString error = errorOf<TransferError>([&] { readImage(*line.link); });
            QVERIFY2(!error.isEmpty(), qPrintable(where));
        }
    }
}

void TestLinkOnAClock::healthyDeviceOnABusyComputer_data() {
    QTest::addColumn<emulator::Options>("options");
    QTest::addColumn<LineTiming>("timing");
    QTest::addColumn<bool>("restOfARead"); // the rest of an image read cut short comes first
    emulator::Options late, paused;
    late.lateMs = 100;
    paused.stallRead = std::pair<int, int>(128, 100);
    LineTiming spaced;
    spaced.spacingMs = 30;
    QTest::newRow("a device") << emulator::Options{} << LineTiming{} << false;
    QTest::newRow("after an answer cut short") << emulator::Options{} << LineTiming{} << true;
    QTest::newRow("answers 100 ms late") << late << LineTiming{} << false;
    QTest::newRow("a pause of 100 ms inside the read") << paused << LineTiming{} << false;
    QTest::newRow("bytes 30 ms apart") << emulator::Options{} << spaced << false;
}

// A device that answers as it should is used whole however busy the computer: the same
// answers as on a quiet one, only later.
void TestLinkOnAClock::healthyDeviceOnABusyComputer() {
    QFETCH(emulator::Options, options);
    QFETCH(LineTiming, timing);
    QFETCH(bool, restOfARead);
    const emulator::Memory memory = pattern(7, 3);
    const image::Image written = writtenImage();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        timing.busyMs = 40;
        timing.busySeed = seed;
        const QString where = QStringLiteral("seed %1: ").arg(seed);
        Opened device(withClock(options), memory, timing);
        if (restOfARead) {
            link::Bytes rest;
            for (std::size_t k = 20; k < memory.size(); ++k)
                rest += char(memory[k]);
            device.line.send(rest, 0);
        }
        Link& link = *device.link;
        QString error = errorOf<TransferError>([&] { QVERIFY(link::probe(link)); });
        QVERIFY2(error.isEmpty(), qPrintable(where + error));
        std::optional<ClockReading> clock;
        error = errorOf<TransferError>([&] { clock = queryClock(link); });
        QVERIFY2(error.isEmpty() && clock, qPrintable(where + error));
        QCOMPARE(formatClockText(*clock), std::string("Пт 07:03:00"));
        image::Image read{};
        error = errorOf<TransferError>([&] { read = readImage(link); });
        QVERIFY2(error.isEmpty(), qPrintable(where + error));
        QCOMPARE(read, asImage(memory));
        error = errorOf<TransferError>([&] { writeProven(link, written, ReadBack::WhenUnsteady); });
        QVERIFY2(error.isEmpty(), qPrintable(where + error));
        QCOMPARE(asImage(device.line.memory()), written);
    }
}

void TestLinkOnAClock::readAtTheDevicesPace_data() {
    QTest::addColumn<emulator::Options>("options");
    QTest::addColumn<LineTiming>("timing");
    QTest::addColumn<QString>("firstRead"); // a part of the first read's error; empty: exact
    LineTiming spaced;
    spaced.spacingMs = 30;
    LineTiming adapter; // a latency timer's chunks look like a pace of 16 ms
    adapter.spacingMs = 16;
    emulator::Options paused, givenUp;
    paused.stallRead = std::pair<int, int>(100, 100);
    givenUp.stallRead = std::pair<int, int>(200, 200);
    QTest::newRow("a device") << emulator::Options{} << LineTiming{} << "";
    QTest::newRow("bytes 16 ms apart") << emulator::Options{} << adapter << "";
    QTest::newRow("bytes 30 ms apart") << emulator::Options{} << spaced << "";
    QTest::newRow("a pause of 100 ms inside the answer") << paused << LineTiming{} << "";
    QTest::newRow("bytes 30 ms apart, a read given up at a 200 ms pause")
        << givenUp << spaced << "Получено 200 из 256";
}

// An image read whole at the device's own pace; after a read given up, the clock query that
// follows gets the clock, never the rest of the image.
void TestLinkOnAClock::readAtTheDevicesPace() {
    QFETCH(emulator::Options, options);
    QFETCH(LineTiming, timing);
    QFETCH(QString, firstRead);
    const emulator::Memory memory = pattern(7, 3);
    Opened device(withClock(options), memory, timing);
    image::Image read{};
    const QString error = errorOf<TransferError>([&] { read = readImage(*device.link); });
    if (firstRead.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(read, asImage(memory));
    } else {
        QVERIFY2(error.contains(firstRead), qPrintable(error));
        QVERIFY(!device.link->inStep());
    }
    const std::optional<ClockReading> clock = queryClock(*device.link);
    QVERIFY(clock.has_value());
    QCOMPARE(formatClockText(*clock), std::string("Пт 07:03:00"));
}

void TestLinkOnAClock::writeStaysInStep_data() {
    QTest::addColumn<emulator::Options>("options");
    QTest::addColumn<int>("resent");
    QTest::addColumn<bool>("readBack");
    QTest::addColumn<int>("differsAt"); // the byte the read back finds wrong; -1: none
    emulator::Options wrongEcho, doubled, doubledLast;
    wrongEcho.wrongEcho = {7};
    // A doubled echo where the bytes after it are equal, then a byte received wrong: an echo
    // compared with one byte would take the wrong one for the echo of its neighbour.
    doubled.doubleEcho = {205};
    doubled.garble = {230};
    doubledLast.doubleEcho = {255};
    QTest::newRow("every echo right: not read back") << emulator::Options{} << 0 << false << -1;
    QTest::newRow("a wrong echo: read back") << wrongEcho << 1 << true << -1;
    // Among equal bytes the doubled echo passes for the next one's until a byte differs; the
    // device took the wrong byte meanwhile, and the read back says so.
    QTest::newRow("an echo doubled among equal bytes, then a byte received wrong")
        << doubled << 1 << true << 230;
    QTest::newRow("the last echo doubled") << doubledLast << 0 << true << -1;
}

// A write whose echoes went out of step proves itself by reading back: the device holds the
// image, or the write fails naming the byte that differs. On a sound line the write costs its
// line time and the guards alone: two probes, the quiet after them and after the last echo,
// each judged against the line's own echo time (3 byte times), not the 18 ms guard.
void TestLinkOnAClock::writeStaysInStep() {
    QFETCH(emulator::Options, options);
    QFETCH(int, resent);
    QFETCH(bool, readBack);
    QFETCH(int, differsAt);
    Opened device(options, pattern(5, 1), {});
    const image::Image image = writtenImage();
    WriteReport report;
    const QString error = errorOf<WriteNotProven>(
        [&] { writeProven(*device.link, image, ReadBack::WhenUnsteady, {}, &report); });
    QCOMPARE(report.resent, resent);
    QCOMPARE(report.unsteady, readBack);
    if (differsAt >= 0) {
        QVERIFY2(error.contains(QStringLiteral("первый — байт %1").arg(differsAt)),
                 qPrintable(error));
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(asImage(device.line.memory()), image);
    QCOMPARE(report.readBack, readBack);
    if (!readBack) {
        QCOMPARE(device.line.written(), "VV" + writeTraffic(image));
        const double echoMs = 3 * 1.04;
        const double fixedMs = device.line.nowMs() - kWriteLineMs;
        const double guardsMs = 2 * echoMs + (2 * echoMs + 2) + (2 * echoMs + 2);
        QVERIFY2(fixedMs <= guardsMs + 1, qPrintable(QString::number(fixedMs)));
    }
}

void TestLinkOnAClock::deviceInsideItsWriteIsRefused_data() {
    QTest::addColumn<int>("position");
    for (const int position : {0, 1, 2, 100})
        QTest::addRow("at position %d", position) << position;
}

// A device left inside a write takes "W" as an image byte and echoes it: the write stops
// before any byte is accepted, with the advice to restart the device.
void TestLinkOnAClock::deviceInsideItsWriteIsRefused() {
    QFETCH(int, position);
    emulator::Options options;
    options.startInWrite = position;
    const emulator::Memory before = pattern(5, 1);
    Opened device(options, before, {});
    const QString error = errorOf<TransferError>(
        [&] { writeProven(*device.link, writtenImage(), ReadBack::Always); });
    QVERIFY2(error.contains("режиме записи") && error.contains("перезапустите"), qPrintable(error));
    QVERIFY(device.line.memory() == before);
    QVERIFY(device.line.written().find('N') == std::string::npos);
}

// A byte the device does not keep, found by the read back that a wrong echo asked for.
void TestLinkOnAClock::unprovenWriteSaysWhereItDiffers() {
    emulator::Options options;
    options.wrongEcho = {3};
    options.stuck = {{9, 0x5A}};
    Opened device(options, {}, {});
    const image::Image image = writtenImage();
    try {
        writeProven(*device.link, image, ReadBack::WhenUnsteady);
        QFAIL("a write that the device did not keep passed");
    } catch (const WriteNotProven& error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains("в 1 байт(ах), первый — байт 9") &&
                     message.contains("в устройстве 0x5A") && message.contains("неверна"),
                 qPrintable(message));
        QCOMPARE(error.device()[9], std::uint8_t(0x5A));
    }
}

// The stop flag ends a read at the next byte: on the line's clock, within a byte or two.
void TestLinkOnAClock::stopEndsTheExchangeAtOnce() {
    LineTiming slow;
    slow.spacingMs = 30;
    Opened device({}, pattern(7, 3), slow);
    std::atomic<bool> stop{false};
    device.link->setStopFlag(&stop);
    int moved = 0;
    double stoppedAt = 0;
    const QString error = errorOf<LinkError>([&] {
        readImage(*device.link, [&] {
            if (++moved == 10) {
                stop = true;
                stoppedAt = device.line.nowMs();
            }
        });
    });
    QVERIFY2(error.contains("обмен прерван"), qPrintable(error));
    QCOMPARE(moved, 10);
    QVERIFY(device.line.nowMs() - stoppedAt <= protocol::kStopPoll);
    QVERIFY(!device.link->inStep());
}

QTEST_GUILESS_MAIN(TestLinkOnAClock)
#include "tst_link_on_a_clock.moc"
