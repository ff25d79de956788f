/*
 * Runs the probe and the clock commands against the device emulator and checks both ends: what the
 * command returns and which bytes the emulator received. A test makes its own ConnectedDevice,
 * whose options set the emulator's clock or give it a fault, and checks that it started before
 * sending anything. Bytes reach the emulator with a delay, so a test waits for the expected count
 * before it looks at them. Tests with a faulty device also limit the time taken, so a command that
 * gives up too late fails.
 */
#include "link/device.h"
#include "support/connected_device.h"

#include <QElapsedTimer>
#include <QTest>

using namespace programmer;

using namespace programmer::link;

namespace {
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    // The conversion keeps the low eight bits, so values up to 255 can be written as plain numbers
    // even where char is signed.
    for (const int value : values)
        result.append(char(value));
    return result;
}
} // namespace

class TestDeviceCommands : public QObject {
    Q_OBJECT

private slots:
    void probeOfSilentDeviceReturns();
    void setClockSendsWeekdayFromMonday_data();
    void setClockSendsWeekdayFromMonday();
    void setClockTakesTheTimeAfterSendingT();
    void setClockFailsWithoutAcknowledgement_data();
    void setClockFailsWithoutAcknowledgement();
    void queryClockShowsDeviceClock_data();
    void queryClockShowsDeviceClock();
    void queryClockNeedsFourBytes_data();
    void queryClockNeedsFourBytes();
    void clockCommandsIgnoreStaleBytes_data();
    void clockCommandsIgnoreStaleBytes();
};

void TestDeviceCommands::probeOfSilentDeviceReturns() {
    ConnectedDevice device({QStringLiteral("--silent")});
    VERIFY_STARTED(device);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!probe(device.link));
    QVERIFY(timer.elapsed() < 2000);
    // The answer is missing, but the request must still have gone out, as a single V.
    QVERIFY(device.emulator.waitForReceived(1));
    QCOMPARE(device.emulator.receivedBytes(), QByteArray("V"));
}

void TestDeviceCommands::setClockSendsWeekdayFromMonday_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QByteArray>("payload");
    // Qt numbers the days from 1 for Monday to 7 for Sunday, the device from 0 to 6, so Sunday is
    // sent as 6. The 999 milliseconds are cut off: rounding up would give midnight of the next
    // day.
    QTest::newRow("Sunday") << QDateTime(QDate(2024, 6, 2), QTime(23, 59, 59, 999))
                            << bytes({6, 23, 59, 59});
    QTest::newRow("Monday") << QDateTime(QDate(2024, 6, 3), QTime(9, 0, 0)) << bytes({0, 9, 0, 0});
    QTest::newRow("Wednesday") << QDateTime(QDate(2024, 6, 5), QTime(14, 5, 9))
                               << bytes({2, 14, 5, 9});
}

void TestDeviceCommands::setClockSendsWeekdayFromMonday() {
    QFETCH(QDateTime, now);
    QFETCH(QByteArray, payload);
    ConnectedDevice device;
    VERIFY_STARTED(device);

    QVERIFY(setClock(device.link, [&] { return now; }));
    // A link just opened first makes sure that the device has finished any earlier answer.
    QVERIFY(device.emulator.waitForReceived(7));
    QCOMPARE(device.emulator.receivedBytes(), "VVT" + payload);

    // The device keeps the time it was given.
    const auto reading = queryClock(device.link);
    QVERIFY(reading.has_value());
    QCOMPARE(bytes({reading->weekday, reading->hour, reading->minute, reading->second}), payload);
}

void TestDeviceCommands::setClockTakesTheTimeAfterSendingT() {
    ConnectedDevice device;
    VERIFY_STARTED(device);
    QByteArray receivedWhenAsked;
    // The bytes are noted inside the callback, at the moment setClock asks for the time.
    // Afterwards the payload would have joined them, and the order of T and the question could no
    // longer be seen. If the time were asked for before T went out, T would be missing from the
    // note.
    setClock(device.link, [&] {
        device.emulator.waitForReceived(3);
        receivedWhenAsked = device.emulator.receivedBytes();
        return QDateTime(QDate(2024, 6, 3), QTime(12, 0, 0));
    });
    QCOMPARE(receivedWhenAsked, QByteArray("VVT"));
}

void TestDeviceCommands::setClockFailsWithoutAcknowledgement_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("silent device") << QStringLiteral("--silent");
    // An answer does arrive here, so setClock has to check its value and not merely that something
    // came.
    QTest::newRow("answer other than U") << QStringLiteral("--wrong-clock-answer");
}

void TestDeviceCommands::setClockFailsWithoutAcknowledgement() {
    QFETCH(QString, fault);
    ConnectedDevice device({fault});
    VERIFY_STARTED(device);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!setClock(device.link, [] { return QDateTime(QDate(2024, 6, 3), QTime(1, 2, 3)); }));
    QVERIFY(timer.elapsed() < 2000);
}

void TestDeviceCommands::queryClockShowsDeviceClock_data() {
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Wednesday") << QStringLiteral("2,14,5,9") << QStringLiteral("Ср,14:5:9");
    QTest::newRow("Monday") << QStringLiteral("0,9,0,0") << QStringLiteral("Пн,9:0:0");
    QTest::newRow("Friday, no leading zeros")
        << QStringLiteral("4,7,3,0") << QStringLiteral("Пт,7:3:0");
    // A weekday without a name is left out together with its comma, while the time is still shown.
    // Numbers are printed as received, without padding or a range check, as the next row shows
    // with 255.
    QTest::newRow("weekday above 6") << QStringLiteral("7,1,2,3") << QStringLiteral("1:2:3");
    QTest::newRow("Sunday, bytes out of range")
        << QStringLiteral("6,255,255,255") << QStringLiteral("Вс,255:255:255");
}

void TestDeviceCommands::queryClockShowsDeviceClock() {
    QFETCH(QString, clock);
    QFETCH(QString, shown);
    ConnectedDevice device({QStringLiteral("--clock"), clock});
    VERIFY_STARTED(device);
    const auto reading = queryClock(device.link);
    QVERIFY(reading.has_value());
    QCOMPARE(QString::fromStdString(formatClock(*reading)), shown);
}

void TestDeviceCommands::queryClockNeedsFourBytes_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("three bytes") << QStringLiteral("--short-clock");
    QTest::newRow("silent device") << QStringLiteral("--silent");
}

void TestDeviceCommands::queryClockNeedsFourBytes() {
    QFETCH(QString, fault);
    ConnectedDevice device({fault});
    VERIFY_STARTED(device);
    QElapsedTimer timer;
    timer.start();
    // Three bytes count as no answer at all: the caller gets nullopt and never a partly filled
    // reading.
    QCOMPARE(queryClock(device.link), std::nullopt);
    QVERIFY(timer.elapsed() < 2000);
}

void TestDeviceCommands::clockCommandsIgnoreStaleBytes_data() {
    QTest::addColumn<bool>("query");
    QTest::newRow("clock set") << false;
    QTest::newRow("clock query") << true;
}

// The answer to a probe that nobody read is still waiting when the clock command starts.
void TestDeviceCommands::clockCommandsIgnoreStaleBytes() {
    QFETCH(bool, query);
    // The four values all differ, so a reading shifted by a leftover byte could not look right.
    ConnectedDevice device({QStringLiteral("--clock"), QStringLiteral("3,4,5,6")});
    VERIFY_STARTED(device);
    // Writes the request straight to the link, past probe(), so that nobody takes the answer. The
    // clock command must get rid of it, or it would take those bytes for the clock or for the
    // acknowledgement.
    device.link.write("V");
    QVERIFY(device.emulator.waitForReceived(1));

    if (query) {
        const auto reading = queryClock(device.link);
        QVERIFY(reading.has_value());
        QCOMPARE(formatClock(*reading), std::string("Чт,4:5:6"));
    } else {
        QVERIFY(setClock(device.link, [] { return QDateTime(QDate(2024, 6, 3), QTime(1, 2, 3)); }));
    }
}

// Creates a QCoreApplication, so Qt classes that need an event loop work without a display.
QTEST_GUILESS_MAIN(TestDeviceCommands)
#include "tst_device_commands.moc"
