#include "support/connected_device.h"

#include "link/ports.h"
#include "link/serial_port.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

using namespace programmer;

using link::LinkError;
using link::SerialLink;

class TestSerialLink : public QObject {
    Q_OBJECT

private slots:
    void opensExchangesAndCloses();
    void openFailureLeavesPortClosed_data();
    void openFailureLeavesPortClosed();
    void portHeldByAnotherLinkIsRefused();
    void renamingAnOpenPortReopensIt();
    void renamingToAMissingPortThrowsAndCloses();
    void readOfSilentDeviceIsBounded_data();
    void readOfSilentDeviceIsBounded();
    void readCollectsAnAnswerArrivingByteByByte();
    void purgeDiscardsReceivedBytes_data();
    void purgeDiscardsReceivedBytes();
    void purgeKeepsBytesAlreadyWritten();
    void hangUpMakesOperationsFail_data();
    void hangUpMakesOperationsFail();
    void floodingDeviceCannotHoldTheLink();
    void openFailureReasons_data();
    void openFailureReasons();
    void relativePortPathBecomesAbsolute();
};

// Opening a pseudo-terminal records the refused DTR/RTS calls; that must neither fail the
// open nor surface in the first exchange.
void TestSerialLink::opensExchangesAndCloses() {
    EmulatorProcess emulator;
    VERIFY_STARTED(emulator);
    SerialLink link;
    link.setPortName(emulator.portName());
    QCOMPARE(link.portName(), emulator.portName());
    QVERIFY(!link.isOpen());

    for (int round = 0; round < 2; ++round) {
        link.open();
        QVERIFY(link.isOpen());
        link.write("V");
        QCOMPARE(link.read(1), link::Bytes("V"));
        link.close();
        QVERIFY(!link.isOpen());
        link.close();
    }
}

void TestSerialLink::openFailureLeavesPortClosed_data() {
    QTest::addColumn<QString>("port");
    QTest::newRow("missing device") << QStringLiteral("/dev/programmer-no-such-port");
    QTest::newRow("not a terminal") << QStringLiteral("/dev/null");
    QTest::newRow("empty name") << QString();
}

void TestSerialLink::openFailureLeavesPortClosed() {
    QFETCH(QString, port);
    SerialLink link;
    link.setPortName(port);
    const auto error = errorOf<LinkError>([&] { link.open(); });
    QVERIFY(error.has_value());
    QVERIFY(!error->isEmpty());
    QVERIFY(!link.isOpen());
    QVERIFY(errorOf<LinkError>([&] { link.write("V"); }).has_value());
}

// QSerialPort locks the port with a lock file; as root the TIOCEXCL flag alone would not
// keep a second opener out.
void TestSerialLink::portHeldByAnotherLinkIsRefused() {
    ConnectedDevice device;
    VERIFY_STARTED(device);
    SerialLink second;
    second.setPortName(device.emulator.portName());
    const auto error = errorOf<LinkError>([&] { second.open(); });
    QVERIFY(error.has_value());
    QVERIFY(!second.isOpen());

    device.link.close();
    second.open();
    QVERIFY(second.isOpen());
}

void TestSerialLink::renamingAnOpenPortReopensIt() {
    ConnectedDevice device;
    EmulatorProcess other;
    VERIFY_STARTED(device);
    VERIFY_STARTED(other);

    device.link.setPortName(other.portName());
    QVERIFY(device.link.isOpen());
    device.link.write("t");
    QVERIFY(other.waitForReceived(1));
    QCOMPARE(other.receivedBytes(), QByteArray("t"));
    QCOMPARE(device.emulator.receivedBytes(), QByteArray());
}

void TestSerialLink::renamingToAMissingPortThrowsAndCloses() {
    ConnectedDevice device;
    VERIFY_STARTED(device);
    QVERIFY(errorOf<LinkError>([&] {
                device.link.setPortName(QStringLiteral("/dev/programmer-no-such-port"));
            }).has_value());
    QVERIFY(!device.link.isOpen());
}

void TestSerialLink::readOfSilentDeviceIsBounded_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("one byte") << 1 << link::protocol::readWait(1);
    QTest::newRow("clock answer") << 4 << link::protocol::readWait(4);
}

// The wait is that of the protocol's table; the upper bound only proves that it ends.
void TestSerialLink::readOfSilentDeviceIsBounded() {
    QFETCH(int, count);
    QFETCH(int, timeoutMs);
    ConnectedDevice device({QStringLiteral("--silent")});
    VERIFY_STARTED(device);
    device.link.write("t");

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(device.link.read(count), link::Bytes());
    QVERIFY2(timer.elapsed() >= timeoutMs - 2, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
}

// Paced at the line rate, the four clock bytes come one at a time.
void TestSerialLink::readCollectsAnAnswerArrivingByteByByte() {
    ConnectedDevice device(
        {QStringLiteral("--pace"), QStringLiteral("--clock"), QStringLiteral("1,2,3,4")});
    VERIFY_STARTED(device);
    device.link.write("t");
    QCOMPARE(device.link.read(4), link::Bytes("\x01\x02\x03\x04", 4));
}

void TestSerialLink::purgeDiscardsReceivedBytes_data() {
    QTest::addColumn<bool>("alreadyBufferedByQt");
    QTest::newRow("bytes waiting in the system") << false;
    QTest::newRow("bytes already taken in by the port object") << true;
}

void TestSerialLink::purgeDiscardsReceivedBytes() {
    QFETCH(bool, alreadyBufferedByQt);
    ConnectedDevice device;
    VERIFY_STARTED(device);
    device.link.write("V");
    QVERIFY(device.emulator.waitForReceived(1)); // its answer is on the way by now
    if (alreadyBufferedByQt) {
        // A write also takes in whatever has arrived; "x" is ignored by the device.
        device.link.write("x");
        QVERIFY(device.emulator.waitForReceived(2));
    }
    device.link.purge();
    QCOMPARE(device.link.read(1), link::Bytes());
}

// A purge right after a write must not take back what the device has not read yet.
void TestSerialLink::purgeKeepsBytesAlreadyWritten() {
    ConnectedDevice device({QStringLiteral("--silent")});
    VERIFY_STARTED(device);
    const QByteArray sent("W\x01N\x02N");
    for (int round = 0; round < 20; ++round) {
        device.link.write(sent.toStdString());
        device.link.purge();
    }
    QVERIFY(device.emulator.waitForReceived(int(20 * sent.size())));
    QCOMPARE(device.emulator.receivedBytes(), sent.repeated(20));
}

void TestSerialLink::hangUpMakesOperationsFail_data() {
    QTest::addColumn<int>("operation");
    QTest::newRow("read") << 0;
    QTest::newRow("write") << 1;
    QTest::newRow("purge") << 2;
}

void TestSerialLink::hangUpMakesOperationsFail() {
    QFETCH(int, operation);
    ConnectedDevice device({QStringLiteral("--hangup-after"), QStringLiteral("1")});
    VERIFY_STARTED(device);
    device.link.write("x");
    QVERIFY(device.emulator.waitForExit());

    const auto error = errorOf<LinkError>([&] {
        switch (operation) {
        case 0:
            device.link.read(1);
            break;
        case 1:
            device.link.write("V");
            break;
        default:
            device.link.purge();
            break;
        }
    });
    QVERIFY(error.has_value());
    // The device is reported gone, under the port's full path, not with whatever text the
    // system had left over from an earlier call.
    QVERIFY2(error->contains(QStringLiteral("устройство отключено")), qPrintable(*error));
    QVERIFY2(error->contains(device.link.portPath()), qPrintable(*error));
    QVERIFY(device.link.portPath().startsWith(QStringLiteral("/dev/")));
}

// A device that never stops sending cannot hold a read, a purge or a write past its
// deadline; the bound only proves that each ends. The purge finds the line busy (an
// emulator starved on a busy machine may let it fall quiet once in a while, so not every
// time).
void TestSerialLink::floodingDeviceCannotHoldTheLink() {
    ConnectedDevice device({QStringLiteral("--flood")});
    VERIFY_STARTED(device);
    device.link.write("V");
    QElapsedTimer timer;
    timer.start();
    int busy = 0;
    for (int round = 0; round < 3; ++round) {
        QCOMPARE(device.link.read(1).size(), 1);
        busy += device.link.purge() ? 0 : 1;
        device.link.write("t");
    }
    QVERIFY(busy > 0);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

void TestSerialLink::openFailureReasons_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << QStringLiteral("/dev/ttyUSB9")
                             << int(QSerialPort::DeviceNotFoundError)
                             << QStringLiteral("нет такого порта (/dev/ttyUSB9)");
    // Permission refused on a device the user may open: another program holds it.
    QTest::newRow("held") << QStringLiteral("/dev/null") << int(QSerialPort::PermissionError)
                          << QStringLiteral("занят другой программой");
    QTest::newRow("other") << QStringLiteral("/dev/null") << int(QSerialPort::UnknownError)
                           << QStringLiteral("/dev/null: the system's text");
}

void TestSerialLink::openFailureReasons() {
    QFETCH(QString, path);
    QFETCH(int, error);
    QFETCH(QString, expected);
    const QString reason =
        link::openFailureReason(path, error, QStringLiteral("the system's text"));
    QVERIFY2(reason.contains(expected), qPrintable(reason));
}

// A port named by a relative path is opened and shown by its absolute path; a bare name
// stays a system port name.
void TestSerialLink::relativePortPathBecomesAbsolute() {
    using link::portArgument;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("build")));
    QFile pty(dir.filePath(QStringLiteral("build/pty")));
    QVERIFY(pty.open(QIODevice::WriteOnly));
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QString inBuild = portArgument(QStringLiteral("build/pty"));
    const QString dotted = portArgument(QStringLiteral("./build/pty"));
    const QString bare = portArgument(QStringLiteral("ttyUSB0"));
    const QString missing = portArgument(QStringLiteral("pts/3"));
    QDir::setCurrent(saved);
    const QString absolute = QFileInfo(pty).canonicalFilePath();
    QCOMPARE(QFileInfo(inBuild).canonicalFilePath(), absolute);
    QVERIFY(inBuild.startsWith(QLatin1Char('/')));
    QCOMPARE(dotted, inBuild);
    QCOMPARE(bare, QStringLiteral("ttyUSB0"));
    QCOMPARE(missing, QStringLiteral("pts/3"));
    QCOMPARE(link::portPath(QStringLiteral("pts/3")), QStringLiteral("/dev/pts/3"));
}

QTEST_GUILESS_MAIN(TestSerialLink)
#include "tst_serial_link.moc"
