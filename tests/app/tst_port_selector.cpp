// The port selector follows plugging: each opening of the list lists the ports anew, keeps
// the selection and the given names, and never reopens the link. Entries' tooltips tell
// what an adapter is and why it cannot be opened.
#include "app_fixture.h"

#include "support/emulator_process.h"

#include "app/port_selector.h"

#include <QPushButton>
#include <QtTest>

using namespace programmer;
using namespace programmer::app;

namespace {

// Runs the port selector inside the application's window against a list of ports that the test
// controls. Each test hands Shell the given port names and a callback returning the current ports;
// changing the captured list stands for plugging and unplugging, and openList() makes the selector
// ask again. The results are read from the entries, the selected text, the tooltips and the
// window's serial link. Where a port must really open, an emulator process provides it.
link::PortInfo port(const QString& name, const QString& description = {},
                    const QString& manufacturer = {}, const QString& serial = {}) {
    link::PortInfo info;
    info.name = name;
    info.path = QStringLiteral("/dev/") + name;
    info.description = description;
    info.manufacturer = manufacturer;
    info.serialNumber = serial;
    return info;
}

// Names come in display order, so comparing them checks the sorting as well as the content.
QStringList entries(const QComboBox& selector) {
    QStringList names;
    for (int i = 0; i < selector.count(); ++i)
        names << selector.itemText(i);
    return names;
}

// For a name not in the list findText() gives -1 and the result is an empty string, the same as
// for an entry without a tooltip.
QString tipOf(const QComboBox& selector, const QString& name) {
    return selector.itemData(selector.findText(name), Qt::ToolTipRole).toString();
}

// Opens the list as the operator does and closes it again.
void openList(PortSelector& selector) {
    selector.showPopup();
    selector.hidePopup();
}

} // namespace

class TestPortSelector : public QObject {
    Q_OBJECT
private slots:
    void entriesFollowPluggingAndKeepTheLinkOpen();
    void selectionStaysWhenItsAdapterGoes();
    void tooltipTellsWhatTheAdapterIs_data();
    void tooltipTellsWhatTheAdapterIs();
};

void TestPortSelector::entriesFollowPluggingAndKeepTheLinkOpen() {
    // The clock is set to day 4, 7:3:0. Days count from Monday as 0, so the status below reads
    // "Пт,7:3:0".
    EmulatorProcess device({QStringLiteral("--clock"), QStringLiteral("4,7,3,0")});
    VERIFY_STARTED(device);
    QList<link::PortInfo> system{port(QStringLiteral("ttyS0")), port(QStringLiteral("ttyUSB0"))};
    // The callback captures the list by reference, so later assignments to it are what the next
    // opening sees. The list is declared before the shell and so outlives it.
    Shell shell({device.portName()}, [&] { return system; });
    auto* selector = shell.find<PortSelector>(QStringLiteral("ComSelect"));
    // The given name stands first, ahead of the listed ports.
    QCOMPARE(entries(*selector), QStringList({device.portName(), "ttyS0", "ttyUSB0"}));
    QCOMPARE(selector->currentText(), device.portName());
    shell.find<QPushButton>(QStringLiteral("Connect"))->click();
    QCOMPARE(shell.status(), QStringLiteral("Подключено"));
    // Starts after connecting, so any signal counted comes from refilling the list. A refill that
    // let the selection change even for a moment would be caught here.
    QSignalSpy changes(selector, &QComboBox::currentTextChanged);

    // ttyUSB0 unplugged, ttyUSB1 plugged in while the list was closed.
    system = {port(QStringLiteral("ttyS0")), port(QStringLiteral("ttyUSB1"))};
    openList(*selector);
    QCOMPARE(entries(*selector), QStringList({device.portName(), "ttyS0", "ttyUSB1"}));
    QCOMPARE(selector->currentText(), device.portName());
    QCOMPARE(changes.count(), 0);
    QVERIFY(shell.window.serialLink().isOpen());
    QCOMPARE(shell.window.serialLink().portName(), device.portName());
    // The open link still reaches the device: only the probe went before.
    shell.find<QPushButton>(QStringLiteral("Button1"))->click();
    QCOMPARE(shell.status(), QStringLiteral("Пт,7:3:0"));
    // "VV" comes from connecting and "t" from the clock button. A link reopened and probed again
    // by the list would leave more bytes here.
    QCOMPARE(device.receivedBytes(), QByteArray("VVt"));

    // With no ports in the system at all, the given name must still be offered and its link left
    // open.
    system.clear();
    openList(*selector);
    QCOMPARE(entries(*selector), QStringList({device.portName()}));
    QVERIFY(shell.window.serialLink().isOpen());
    QVERIFY(shell.seams.errors.isEmpty());
}

void TestPortSelector::selectionStaysWhenItsAdapterGoes() {
    QList<link::PortInfo> system{port(QStringLiteral("ttyS0")), port(QStringLiteral("ttyUSB0"))};
    Shell shell({}, [&] { return system; });
    auto* selector = shell.find<PortSelector>(QStringLiteral("ComSelect"));
    // With no given name, ttyUSB0 is selected at the start although ttyS0 is listed before it.
    QCOMPARE(selector->currentText(), QStringLiteral("ttyUSB0"));

    system = {port(QStringLiteral("ttyS0")), port(QStringLiteral("ttyACM0"))};
    openList(*selector);
    // ttyUSB0 is no longer in the system but stays because it is selected. The entries are sorted
    // by name: ttyACM0 comes first although the callback returns it after ttyS0.
    QCOMPARE(entries(*selector), QStringList({"ttyACM0", "ttyS0", "ttyUSB0"}));
    QCOMPARE(selector->currentText(), QStringLiteral("ttyUSB0"));
    QCOMPARE(shell.window.serialLink().portName(), QStringLiteral("ttyUSB0"));

    // Once another port is chosen, the gone adapter leaves the list at the next opening.
    selector->setCurrentIndex(selector->findText(QStringLiteral("ttyACM0")));
    // Choosing an entry passes its name to the link at once, without a press of Connect.
    QCOMPARE(shell.window.serialLink().portName(), QStringLiteral("ttyACM0"));
    openList(*selector);
    QCOMPARE(entries(*selector), QStringList({"ttyACM0", "ttyS0"}));
    QCOMPARE(selector->currentText(), QStringLiteral("ttyACM0"));
}

void TestPortSelector::tooltipTellsWhatTheAdapterIs_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("present"); // the device node exists
    QTest::addColumn<QString>("tip");
    // Each known field gives one line of the tip, in the order description, manufacturer, serial
    // number.
    QTest::newRow("USB adapter") << "FT232R USB UART"
                                 << "FTDI"
                                 << "A50285BI" << true
                                 << "FT232R USB UART\nИзготовитель: FTDI\nСерийный номер: A50285BI";
    QTest::newRow("built-in port") << ""
                                   << ""
                                   << "" << true << "";
    // The empty serial number gives no line, and the reason the port cannot be opened comes last,
    // with the path.
    QTest::newRow("adapter gone since it was listed")
        << "USB-Serial Controller"
        << "Prolific"
        << "" << false
        << "USB-Serial Controller\nИзготовитель: Prolific\nнет такого порта (/dev/ttyMissing9)";
}

void TestPortSelector::tooltipTellsWhatTheAdapterIs() {
    QFETCH(QString, description);
    QFETCH(QString, manufacturer);
    QFETCH(QString, serial);
    QFETCH(bool, present);
    QFETCH(QString, tip);
    EmulatorProcess device;
    VERIFY_STARTED(device);
    link::PortInfo adapter = port(QStringLiteral("ttyUSB0"), description, manufacturer, serial);
    // The path set by port() is replaced: the emulator's port is one that exists on any test
    // machine, whatever is plugged in, while the other path names a missing node. The entry is
    // still called ttyUSB0, since its text comes from the name and not the path.
    adapter.path = present ? device.portName() : QStringLiteral("/dev/ttyMissing9");
    Shell shell({}, [&] { return QList<link::PortInfo>{adapter}; });
    auto* selector = shell.find<PortSelector>(QStringLiteral("ComSelect"));

    QCOMPARE(tipOf(*selector, QStringLiteral("ttyUSB0")), tip);
    QCOMPARE(selector->toolTip(), tip); // the closed selector shows its entry's tooltip
}

QTEST_MAIN(TestPortSelector)
#include "tst_port_selector.moc"
