// Connecting, disconnecting, choosing a port and the clock commands, against the device
// emulator on a real pseudo-terminal.
#include "app_fixture.h"

#include "support/emulator_process.h"

#include "link/serial_link.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

using namespace programmer;
using namespace programmer::app;

namespace {

const QStringList kDisconnected{"ComSelect", "Connect", "Save", "Load"};
const QStringList kConnected{"ComSelect", "Disconnect", "TimeSync", "Button1",
                             "Save",      "Load",       "Write",    "Read"};

void click(const Shell& shell, const char* button) {
    shell.find<QPushButton>(QLatin1String(button))->click();
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (int v : values)
        result.append(char(v));
    return result;
}

} // namespace

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    void connectDisconnectConnect();
    void connectFailureLeavesTheShellDisconnected_data();
    void connectFailureLeavesTheShellDisconnected();
    void closingTheWindowClosesThePort();
    void choosingAnotherPortReopensTheLink();
    void choosingAMissingPortShowsTheError();
    void clockSet_data();
    void clockSet();
    void clockQuery_data();
    void clockQuery();
    void clockCommandOnAHungUpDevice_data();
    void clockCommandOnAHungUpDevice();
};

void TestConnection::connectDisconnectConnect() {
    EmulatorProcess device;
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
    Shell shell({device.portName()});
    QCOMPARE(shell.find<QComboBox>("ComSelect")->currentText(), device.portName());

    for (int round = 1; round <= 2; ++round) {
        click(shell, "Connect");
        QCOMPARE(shell.status(), QStringLiteral("Подключено"));
        QCOMPARE(shell.enabledCommands(), kConnected);
        QVERIFY(shell.window.serialLink().isOpen());
        QVERIFY(device.waitForReceived(round));
        QCOMPARE(device.receivedBytes(), QByteArray(round, 'V'));

        click(shell, "Disconnect");
        QCOMPARE(shell.status(), QStringLiteral("Отключено"));
        QCOMPARE(shell.enabledCommands(), kDisconnected);
        QVERIFY(!shell.window.serialLink().isOpen());
    }
    QVERIFY(shell.seams.errors.isEmpty());
}

void TestConnection::connectFailureLeavesTheShellDisconnected_data() {
    QTest::addColumn<bool>("held");
    QTest::newRow("missing port") << false;
    QTest::newRow("port held by another program") << true;
}

void TestConnection::connectFailureLeavesTheShellDisconnected() {
    QFETCH(bool, held);
    EmulatorProcess device;
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
    link::SerialLink other;
    other.setPortName(device.portName());
    if (held)
        other.open();
    const QString port = held ? device.portName() : QStringLiteral("/dev/ttyMissing7");
    Shell shell({port});

    click(shell, "Connect");
    QCOMPARE(shell.status(), QStringLiteral("Ошибка 0"));
    QCOMPARE(shell.enabledCommands(), kDisconnected);
    QVERIFY(!shell.window.serialLink().isOpen());
    QVERIFY(shell.seams.errors.isEmpty());
}

void TestConnection::closingTheWindowClosesThePort() {
    EmulatorProcess device;
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
    Shell shell({device.portName()});
    shell.window.show();
    click(shell, "Connect");
    QVERIFY(shell.window.serialLink().isOpen());

    QVERIFY(shell.window.close());
    QVERIFY(!shell.window.serialLink().isOpen());
    link::SerialLink other;
    other.setPortName(device.portName());
    other.open();
    QVERIFY(other.isOpen());
}

void TestConnection::choosingAnotherPortReopensTheLink() {
    EmulatorProcess first({QStringLiteral("--clock"), QStringLiteral("1,2,3,4")});
    EmulatorProcess second;
    QVERIFY2(first.isReady() && second.isReady(), qPrintable(first.errorString()));
    Shell shell({first.portName(), second.portName()});
    auto* ports = shell.find<QComboBox>("ComSelect");
    QCOMPARE(ports->currentText(), second.portName());
    click(shell, "Connect");
    QVERIFY(second.waitForReceived(1));

    ports->setCurrentIndex(ports->findText(first.portName()));
    QCOMPARE(shell.window.serialLink().portName(), first.portName());
    QVERIFY(shell.window.serialLink().isOpen());
    QCOMPARE(shell.status(), QStringLiteral("Подключено"));
    QCOMPARE(shell.enabledCommands(), kConnected);
    // The second port is free again, and the commands reach the first device.
    link::SerialLink other;
    other.setPortName(second.portName());
    other.open();
    click(shell, "Button1");
    QCOMPARE(shell.status(), QStringLiteral("Вт,2:3:4"));
    QVERIFY(shell.seams.errors.isEmpty());
}

void TestConnection::choosingAMissingPortShowsTheError() {
    EmulatorProcess device;
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
    const QString missing = QStringLiteral("/dev/ttyMissing7");
    Shell shell({missing, device.portName()});
    auto* ports = shell.find<QComboBox>("ComSelect");
    click(shell, "Connect");
    QCOMPARE(shell.status(), QStringLiteral("Подключено"));

    ports->setCurrentIndex(ports->findText(missing));
    QCOMPARE(shell.seams.errors.size(), 1);
    QVERIFY(!shell.seams.errors.first().isEmpty());
    QVERIFY(!shell.window.serialLink().isOpen());
    // The shell does not watch the port: it still shows the connected state.
    QCOMPARE(shell.status(), QStringLiteral("Подключено"));
    QCOMPARE(shell.enabledCommands(), kConnected);
}

void TestConnection::clockSet_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("sent"); // after the probe's "V"
    QTest::addColumn<QString>("status");
    const QByteArray sunday = bytes({'T', 6, 23, 59, 59});
    QTest::newRow("Sunday") << QDateTime(QDate(2024, 1, 7), QTime(23, 59, 59)) << QStringList()
                            << sunday << "Синхронизировано";
    QTest::newRow("Monday") << QDateTime(QDate(2024, 1, 8), QTime(9, 0, 0, 900)) << QStringList()
                            << bytes({'T', 0, 9, 0, 0}) << "Синхронизировано";
    QTest::newRow("Wednesday") << QDateTime(QDate(2024, 1, 3), QTime(14, 5, 9)) << QStringList()
                               << bytes({'T', 2, 14, 5, 9}) << "Синхронизировано";
    QTest::newRow("silent device") << QDateTime(QDate(2024, 1, 7), QTime(23, 59, 59))
                                   << QStringList{"--silent"} << QByteArray() << "Ошибка";
    QTest::newRow("wrong answer") << QDateTime(QDate(2024, 1, 7), QTime(23, 59, 59))
                                  << QStringList{"--wrong-clock-answer"} << sunday << "Ошибка";
}

void TestConnection::clockSet() {
    QFETCH(QDateTime, now);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, sent);
    QFETCH(QString, status);
    EmulatorProcess device(options);
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
    Shell shell({device.portName()});
    shell.now = now;
    click(shell, "Connect");

    click(shell, "TimeSync");
    QCOMPARE(shell.status(), status);
    if (!sent.isEmpty()) {
        QVERIFY(device.waitForReceived(1 + int(sent.size())));
        QCOMPARE(device.receivedBytes(), "V" + sent);
    }
    QVERIFY(shell.seams.errors.isEmpty());
}

void TestConnection::clockQuery_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("status");
    QTest::newRow("Friday") << QStringList{"--clock", "4,7,3,0"} << "Пт,7:3:0";
    QTest::newRow("Wednesday") << QStringList{"--clock", "2,14,5,9"} << "Ср,14:5:9";
    QTest::newRow("bytes above a clock's range")
        << QStringList{"--clock", "6,255,99,200"} << "Вс,255:99:200";
    QTest::newRow("weekday above 6") << QStringList{"--clock", "9,7,3,0"} << "7:3:0";
    QTest::newRow("three bytes") << QStringList{"--short-clock"} << "Ошибка";
    QTest::newRow("silent device") << QStringList{"--silent"} << "Ошибка";
}

void TestConnection::clockQuery() {
    QFETCH(QStringList, options);
    QFETCH(QString, status);
    EmulatorProcess device(options);
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
    Shell shell({device.portName()});
    click(shell, "Connect");
    QCOMPARE(shell.status(), QStringLiteral("Подключено"));

    click(shell, "Button1");
    QCOMPARE(shell.status(), status);
    QVERIFY(shell.seams.errors.isEmpty());
}

void TestConnection::clockCommandOnAHungUpDevice_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("clock set") << "TimeSync";
    QTest::newRow("clock query") << "Button1";
}

void TestConnection::clockCommandOnAHungUpDevice() {
    QFETCH(QString, button);
    EmulatorProcess device({QStringLiteral("--hangup-after"), QStringLiteral("1")});
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
    Shell shell({device.portName()});
    // The device may be gone before the probe's answer is read ("Ошибка 0"); the shell is
    // in the connected state either way.
    click(shell, "Connect");
    QVERIFY(device.waitForExit());
    QCOMPARE(shell.enabledCommands(), kConnected);
    const QString status = shell.status();

    click(shell, qPrintable(button));
    QCOMPARE(shell.seams.errors.size(), 1);
    QVERIFY(!shell.seams.errors.first().isEmpty());
    QCOMPARE(shell.status(), status);
    QCOMPARE(shell.enabledCommands(), kConnected);
    // The window goes on working.
    click(shell, "Disconnect");
    QCOMPARE(shell.status(), QStringLiteral("Отключено"));
    QCOMPARE(shell.enabledCommands(), kDisconnected);
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
