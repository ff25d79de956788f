// Connecting, disconnecting, choosing a port and the clock commands, against the device
// emulator on a real pseudo-terminal.
#include "app_fixture.h"

#include "support/emulator_process.h"

#include "app/port_selector.h"
#include "link/serial_link.h"
#include "link/trace_file.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace programmer;
using namespace programmer::app;

namespace {

// Both lists are in the order in which Shell::enabledCommands() asks the controls, since QCOMPARE
// on lists also compares the order.
const QStringList kDisconnected{"ComSelect", "Connect", "Save", "Load"};
const QStringList kConnected{"ComSelect", "Disconnect", "TimeSync", "Button1",
                             "Save",      "Load",       "Write",    "Read"};

// QAbstractButton::click() does nothing on a disabled button, so a test learns whether the command
// ran only from the checks after the click.
void click(const Shell& shell, const char* button) {
    shell.find<QPushButton>(QLatin1String(button))->click();
}

QString statusTip(const Shell& shell) {
    return shell.find<QLabel>(QStringLiteral("LabelStat"))->toolTip();
}

// The port of a device the current user may not open: group "dialout" may, and a user who
// is not in it runs the check (the environment names the port to the second run).
constexpr char kDeniedPortVariable[] = "PROGRAMMER_TEST_DENIED_PORT";
// Compared as literal text with what the window shows; $USER is not expanded here.
const QString kJoinDialout = QStringLiteral("sudo usermod -aG dialout $USER");
// Serves as both the user and the group id of the second run.
constexpr uid_t kNobody = 65534;

// Appends value by value, so a zero is kept: {'T', 0, 9, 0, 0} gives five bytes, where a C string
// would end after the first.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (int v : values)
        result.append(char(v));
    return result;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot with a "_data" partner once for each row
// that the partner adds. The usual test starts an emulator process, passes its port name to a
// Shell, clicks buttons by object name and then checks the status line, the enabled commands, the
// link and the bytes that the device received.
class TestConnection : public QObject {
    Q_OBJECT
private slots:
    void connectDisconnectConnect();
    void connectFailureLeavesTheShellDisconnected_data();
    void connectFailureLeavesTheShellDisconnected();
    void connectWithoutPermissionNamesTheGroupToJoin();
    void closingTheWindowClosesThePort();
    void choosingAnotherPortReopensTheLink();
    void choosingAMissingPortShowsTheError();
    void clockSet_data();
    void clockSet();
    void clockQuery_data();
    void clockQuery();
    void clockCommandOnAHungUpDevice_data();
    void clockCommandOnAHungUpDevice();
    void adapterUnpluggedThenAnotherPluggedIn();
    void traceSeesTheWindowsLine();
};

// Runs the cycle twice on one window, to show that Disconnect leaves it able to connect again.
void TestConnection::connectDisconnectConnect() {
    EmulatorProcess device;
    VERIFY_STARTED(device);
    Shell shell({device.portName()});
    QCOMPARE(shell.find<QComboBox>("ComSelect")->currentText(), device.portName());

    for (int round = 1; round <= 2; ++round) {
        click(shell, "Connect");
        QCOMPARE(shell.status(), QStringLiteral("Подключено"));
        QCOMPARE(shell.enabledCommands(), kConnected);
        QVERIFY(shell.window.serialLink().isOpen());
        // Each connect's step check: the probe twice.
        QVERIFY(device.waitForReceived(2 * round));
        // The emulator's record grows over both rounds: "VV" after the first and "VVVV" after the
        // second. The exact match also shows that Disconnect sent nothing in between.
        QCOMPARE(device.receivedBytes(), QByteArray(2 * round, 'V'));

        click(shell, "Disconnect");
        QCOMPARE(shell.status(), QStringLiteral("Отключено"));
        QCOMPARE(shell.enabledCommands(), kDisconnected);
        QVERIFY(!shell.window.serialLink().isOpen());
    }
    QVERIFY(shell.seams.errors.isEmpty());
}

// The rows differ in who has the port: nobody, as it does not exist, or a second link that the
// test opens first.
void TestConnection::connectFailureLeavesTheShellDisconnected_data() {
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("reason"); // %1: the port's path
    QTest::newRow("missing port") << false << "нет такого порта (%1)";
    QTest::newRow("port held by another program") << true << "порт %1 занят другой программой";
}

void TestConnection::connectFailureLeavesTheShellDisconnected() {
    QFETCH(bool, held);
    QFETCH(QString, reason);
    EmulatorProcess device;
    VERIFY_STARTED(device);
    // Plays the other program. It gets the port's name in both rows but opens it only in the
    // "held" row.
    link::SerialLink other;
    other.setPortName(device.portName());
    // Must come before the shell's Connect, which is then the one to find the port busy.
    if (held)
        other.open();
    const QString port = held ? device.portName() : QStringLiteral("/dev/ttyMissing7");
    Shell shell({port});

    click(shell, "Connect");
    QCOMPARE(shell.status(), QStringLiteral("Ошибка 0"));
    QCOMPARE(statusTip(shell),
             QStringLiteral("Не удалось открыть порт: ") + reason.arg(link::portPath(port)));
    QCOMPARE(shell.enabledCommands(), kDisconnected);
    QVERIFY(!shell.window.serialLink().isOpen());
    // A failed Connect is reported in the status line and its tooltip only, with no error dialog.
    QVERIFY(shell.seams.errors.isEmpty());
    // The reason goes with the failure.
    if (held) {
        // The same window tries again once the port is free. The empty tooltip shows that the old
        // reason is cleared and not left beside "Подключено".
        other.close();
        click(shell, "Connect");
        QCOMPARE(shell.status(), QStringLiteral("Подключено"));
        QCOMPARE(statusTip(shell), QString());
    }
}

// Root may open any device, so root hands the device to group "dialout" and runs this test
// again as "nobody", who is not in that group.
void TestConnection::connectWithoutPermissionNamesTheGroupToJoin() {
    // Empty in the first run, which prepares the device and starts the second. The second run
    // finds the port's name here and goes straight to the check at the end.
    const QString port = qEnvironmentVariable(kDeniedPortVariable);
    if (port.isEmpty()) {
        // Changing the device's owner and switching to another user both need root.
        if (::geteuid() != 0)
            QSKIP("needs root to run the check as a user without access to the device");
        const group* dialout = ::getgrnam("dialout");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (!dialout || setpriv.isEmpty())
            QSKIP("needs group dialout and setpriv");
        // Lives until this function returns, so the device stays there for the whole second run.
        EmulatorProcess device;
        VERIFY_STARTED(device);
        const QByteArray path = QFile::encodeName(link::portPath(device.portName()));
        QCOMPARE(::chown(path.constData(), 0, dialout->gr_gid), 0);
        // Owner and group may read and write, others nothing. "nobody" is neither root nor in
        // dialout, so opening the port is refused.
        QCOMPARE(::chmod(path.constData(), 0660), 0);
        QProcess run;
        // Adds to the current environment instead of replacing it, so the second run keeps
        // settings such as the Qt platform plugin.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kDeniedPortVariable), device.portName());
        run.setProcessEnvironment(env);
        // Standard error joins standard output, so the readAll() below has everything to show on
        // failure.
        run.setProcessChannelMode(QProcess::MergedChannels);
        // --clear-groups drops the supplementary groups, which would otherwise be inherited and
        // could include dialout. The last argument is a test function name, which makes Qt Test
        // run this test alone.
        run.start(setpriv,
                  {QStringLiteral("--reuid=%1").arg(kNobody),
                   QStringLiteral("--regid=%1").arg(kNobody), QStringLiteral("--clear-groups"),
                   QCoreApplication::applicationFilePath(),
                   QLatin1String(QTest::currentTestFunction())});
        QVERIFY(run.waitForFinished(60000));
        const QByteArray output = run.readAll();
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                 output.constData());
        // A skipped test also exits with code 0, so the exit code alone does not show that the
        // check was made.
        QVERIFY2(!output.contains("SKIP"), output.constData());
        return;
    }

    // From here on the code runs as the user without access.
    Shell shell({port});
    // The advice is already in the port list's tooltip before any attempt to connect.
    QVERIFY2(shell.find<app::PortSelector>(QStringLiteral("ComSelect"))
                 ->toolTip()
                 .contains(kJoinDialout),
             qPrintable(shell.find(QStringLiteral("ComSelect"))->toolTip()));
    click(shell, "Connect");
    QCOMPARE(shell.status(), QStringLiteral("Ошибка 0"));
    const QString tip = statusTip(shell);
    // The message must name the port, the group and the command, so that the operator can act on
    // it without other help.
    QVERIFY2(tip.startsWith(QStringLiteral("Не удалось открыть порт: нет доступа к ") + port) &&
                 tip.contains(QStringLiteral("группе dialout")) && tip.contains(kJoinDialout),
             qPrintable(tip));
    QCOMPARE(shell.enabledCommands(), kDisconnected);
}

void TestConnection::closingTheWindowClosesThePort() {
    EmulatorProcess device;
    VERIFY_STARTED(device);
    Shell shell({device.portName()});
    shell.window.show();
    click(shell, "Connect");
    QVERIFY(shell.window.serialLink().isOpen());

    // close() returns false when the window refuses the close event. The shell object lives on
    // afterwards, so the port has to be closed by the closing itself and not by a destructor.
    QVERIFY(shell.window.close());
    QVERIFY(!shell.window.serialLink().isOpen());
    // A second link can open the port only once the window has let go of it; a held port is
    // refused, as the "port held by another program" row shows.
    link::SerialLink other;
    other.setPortName(device.portName());
    other.open();
    QVERIFY(other.isOpen());
}

void TestConnection::choosingAnotherPortReopensTheLink() {
    // The fixed clock marks this device: its answer below tells which of the two was asked.
    EmulatorProcess first({QStringLiteral("--clock"), QStringLiteral("1,2,3,4")});
    EmulatorProcess second;
    VERIFY_STARTED(first);
    VERIFY_STARTED(second);
    Shell shell({first.portName(), second.portName()});
    auto* ports = shell.find<QComboBox>("ComSelect");
    // With several extra ports the window starts on the last one, so Connect goes to the second
    // device.
    QCOMPARE(ports->currentText(), second.portName());
    click(shell, "Connect");
    // Makes sure that the probe has reached the second device before the port is changed.
    QVERIFY(second.waitForReceived(1));

    // Changing the selection while connected moves the link at once, with no click on Connect.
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
    // Weekdays count from Monday as 0, so the bytes 1,2,3,4 read as Tuesday, 2:3:4, with no zero
    // padding.
    QCOMPARE(shell.status(), QStringLiteral("Вт,2:3:4"));
    QVERIFY(shell.seams.errors.isEmpty());
}

void TestConnection::choosingAMissingPortShowsTheError() {
    EmulatorProcess device;
    VERIFY_STARTED(device);
    const QString missing = QStringLiteral("/dev/ttyMissing7");
    // The missing port comes first, so the window starts on the real device, the last in the list.
    Shell shell({missing, device.portName()});
    auto* ports = shell.find<QComboBox>("ComSelect");
    click(shell, "Connect");
    QCOMPARE(shell.status(), QStringLiteral("Подключено"));

    ports->setCurrentIndex(ports->findText(missing));
    // Unlike a failed Connect, a failed change of port goes to the error dialog, and just once.
    QCOMPARE(shell.seams.errors.size(), 1);
    QVERIFY(!shell.seams.errors.first().isEmpty());
    QVERIFY(!shell.window.serialLink().isOpen());
    // The shell does not watch the port: it still shows the connected state.
    QCOMPARE(shell.status(), QStringLiteral("Подключено"));
    QCOMPARE(shell.enabledCommands(), kConnected);
}

// The command is 'T', weekday, hours, minutes, seconds as plain binary bytes. The weekday runs
// from Monday 0 to Sunday 6, one less than QDate::dayOfWeek(): 3 January 2024 is a Wednesday, 3 in
// Qt and 2 on the line.
void TestConnection::clockSet_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("sent"); // after the probe's "V"
    QTest::addColumn<QString>("status");
    const QByteArray sunday = bytes({'T', 6, 23, 59, 59});
    QTest::newRow("Sunday") << QDateTime(QDate(2024, 1, 7), QTime(23, 59, 59)) << QStringList()
                            << sunday << "Синхронизировано";
    // The 900 milliseconds are dropped, not rounded: the seconds byte stays 0.
    QTest::newRow("Monday") << QDateTime(QDate(2024, 1, 8), QTime(9, 0, 0, 900)) << QStringList()
                            << bytes({'T', 0, 9, 0, 0}) << "Синхронизировано";
    QTest::newRow("Wednesday") << QDateTime(QDate(2024, 1, 3), QTime(14, 5, 9)) << QStringList()
                               << bytes({'T', 2, 14, 5, 9}) << "Синхронизировано";
    // An empty "sent" tells the test to leave the received bytes unchecked.
    QTest::newRow("silent device") << QDateTime(QDate(2024, 1, 7), QTime(23, 59, 59))
                                   << QStringList{"--silent"} << QByteArray() << "Ошибка";
    // The command goes out exactly as in the Sunday row; only the device's answer turns the status
    // into an error.
    QTest::newRow("wrong answer") << QDateTime(QDate(2024, 1, 7), QTime(23, 59, 59))
                                  << QStringList{"--wrong-clock-answer"} << sunday << "Ошибка";
}

void TestConnection::clockSet() {
    QFETCH(QDateTime, now);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, sent);
    QFETCH(QString, status);
    EmulatorProcess device(options);
    VERIFY_STARTED(device);
    Shell shell({device.portName()});
    // The window asks for the time through a callback that reads this member, so setting it after
    // construction still takes effect at the TimeSync click.
    shell.now = now;
    click(shell, "Connect");

    click(shell, "TimeSync");
    QCOMPARE(shell.status(), status);
    if (!sent.isEmpty()) {
        QVERIFY(device.waitForReceived(1 + int(sent.size())));
        QCOMPARE(device.receivedBytes(), "VV" + sent);
    }
    // Failures of the clock command, silence or a wrong answer, show in the status line and open
    // no error dialog.
    QVERIFY(shell.seams.errors.isEmpty());
}

// The answer is weekday, hours, minutes, seconds, one byte each, and is shown as unpadded
// decimals: 4,7,3,0 gives "Пт,7:3:0".
void TestConnection::clockQuery_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("status");
    QTest::newRow("Friday") << QStringList{"--clock", "4,7,3,0"} << "Пт,7:3:0";
    QTest::newRow("Wednesday") << QStringList{"--clock", "2,14,5,9"} << "Ср,14:5:9";
    // The values are shown as the device sent them, unsigned and without a range check, so that
    // 255 does not turn into -1.
    QTest::newRow("bytes above a clock's range")
        << QStringList{"--clock", "6,255,99,200"} << "Вс,255:99:200";
    // 9 has no weekday name, so the name and its comma are left out and the time is still shown.
    QTest::newRow("weekday above 6") << QStringList{"--clock", "9,7,3,0"} << "7:3:0";
    QTest::newRow("three bytes") << QStringList{"--short-clock"} << "Ошибка";
    QTest::newRow("silent device") << QStringList{"--silent"} << "Ошибка";
}

// "Подключено" only when the device answered the probe; a silent one is named so, with the
// advice in the tooltip, and the clock buttons stay offered.
void TestConnection::clockQuery() {
    QFETCH(QStringList, options);
    QFETCH(QString, status);
    EmulatorProcess device(options);
    VERIFY_STARTED(device);
    Shell shell({device.portName()});
    click(shell, "Connect");
    const bool silent = options.contains(QStringLiteral("--silent"));
    QCOMPARE(shell.status(), silent ? QStringLiteral("Порт открыт, устройство не отвечает")
                                    : QStringLiteral("Подключено"));
    // The tooltip is empty exactly when the device has answered.
    QCOMPARE(statusTip(shell).isEmpty(), !silent);
    QVERIFY(shell.find<QPushButton>("Button1")->isEnabled());

    click(shell, "Button1");
    QCOMPARE(shell.status(), status);
    QVERIFY(shell.seams.errors.isEmpty());
}

// Both clock commands must end in the same state on a lost device, so the rows differ only in the
// button.
void TestConnection::clockCommandOnAHungUpDevice_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("clock set") << "TimeSync";
    QTest::newRow("clock query") << "Button1";
}

void TestConnection::clockCommandOnAHungUpDevice() {
    QFETCH(QString, button);
    EmulatorProcess device({QStringLiteral("--hangup-after"), QStringLiteral("1")});
    VERIFY_STARTED(device);
    Shell shell({device.portName()});
    // The device may be gone before the probe's answer is read ("Ошибка 0"); the shell is
    // in the connected state either way.
    click(shell, "Connect");
    // Waits until the emulator process has ended, so that the command below surely meets a lost
    // device and not one about to go.
    QVERIFY(device.waitForExit());
    // The window does not notice the loss by itself; it learns of it from the next command.
    QCOMPARE(shell.enabledCommands(), kConnected);

    click(shell, qPrintable(button));
    QCOMPARE(shell.seams.errors.size(), 1);
    QVERIFY(shell.seams.errors.first().contains(QStringLiteral("устройство отключено")));
    // The device is gone: the window is left in the disconnected state, the status line
    // saying why.
    QCOMPARE(shell.status(), QStringLiteral("Устройство отключено"));
    // The tooltip keeps the text of the error dialog, so the reason can still be read after the
    // dialog is closed.
    QCOMPARE(shell.find<QLabel>("LabelStat")->toolTip(), shell.seams.errors.first());
    QCOMPARE(shell.enabledCommands(), kDisconnected);
    QVERIFY(!shell.window.serialLink().isOpen());
}

// Unplugged while connected: the next command says so; Disconnect, choose the adapter under
// its new name once it is back, Connect, and it works without restarting the program.
void TestConnection::adapterUnpluggedThenAnotherPluggedIn() {
    // Held by pointer so that this emulator can be destroyed halfway through the test, before the
    // second one starts.
    auto first = std::make_unique<EmulatorProcess>(
        QStringList{QStringLiteral("--hangup-after"), QStringLiteral("1")});
    VERIFY_STARTED(*first);
    // The port lister below captures this list by reference, so changing it later changes what the
    // system seems to offer. It is declared before the shell and so outlives it.
    QList<link::PortInfo> system;
    Shell shell({first->portName()}, [&] { return system; });
    click(shell, "Connect");
    QVERIFY(first->waitForExit());

    click(shell, "Write");
    QCOMPARE(shell.seams.errors.size(), 1);
    QVERIFY2(shell.seams.errors.first().contains(QStringLiteral("устройство отключено")),
             qPrintable(shell.seams.errors.first()));
    // A click on a disabled button does nothing, so this step holds whether or not the failed
    // Write has already disconnected the window.
    click(shell, "Disconnect");
    QCOMPARE(shell.enabledCommands(), kDisconnected);
    first.reset();

    EmulatorProcess second;
    VERIFY_STARTED(second);
    link::PortInfo adapter;
    adapter.name = second.portName();
    // The system now lists only the new adapter; its name was not among the extra ports given to
    // the shell.
    system = {adapter};
    auto* ports = shell.find<app::PortSelector>(QStringLiteral("ComSelect"));
    // The test relies on opening the popup to have the ports listed again, as an operator would do
    // by hand.
    ports->showPopup();
    ports->hidePopup();
    ports->setCurrentIndex(ports->findText(second.portName()));
    // findText() returns -1 for a name not in the list, and selecting -1 clears the selection;
    // this check catches that case.
    QVERIFY(ports->currentIndex() >= 0);
    click(shell, "Connect");
    QCOMPARE(shell.status(), QStringLiteral("Подключено"));

    click(shell, "Write");
    // Still the one error from the first device: this Write added none.
    QCOMPARE(shell.seams.errors.size(), 1);
    QCOMPARE(shell.seams.doneMessages, 1);
    // No control was touched, so the device must end up holding the image of the initial form.
    QVERIFY(second.waitForMemory(toBytes(initialFormImage())));
}

void TestConnection::traceSeesTheWindowsLine() {
    EmulatorProcess device({QStringLiteral("--clock"), QStringLiteral("4,7,3,0")});
    VERIFY_STARTED(device);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("line.txt"));
    {
        // The inner block destroys the trace before the file is read. The trace and the seams are
        // declared before the window that uses them, so they are destroyed after it.
        link::TraceFile trace(path);
        QVERIFY2(trace.isOpen(), qPrintable(trace.error()));
        RecordingSeams seams;
        // The window is built directly because Shell fills in its own options and offers no way to
        // pass a tap.
        ShellOptions options;
        options.extraPorts = {device.portName()};
        options.seams = &seams;
        options.tap = &trace;
        MainWindow window(options);
        window.findChild<QPushButton*>(QStringLiteral("Connect"))->click();
        window.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        window.findChild<QPushButton*>(QStringLiteral("Disconnect"))->click();
        QVERIFY(seams.errors.isEmpty());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray lines = file.readAll();
    // Bytes appear in hexadecimal after their direction: 56 is the probe 'V', 74 the clock query
    // 't', and 04 the weekday that starts the answer 4,7,3,0. The last pattern has no line end, as
    // more bytes may follow on that line.
    for (const char* chunk : {" > 56\n", " > 74\n", " < 04"})
        QVERIFY2(lines.contains(chunk), lines.constData());
}

// Supplies main() with the QApplication that widgets need. The class is declared in this source
// file, so the moc output has to be included here as well.
QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
