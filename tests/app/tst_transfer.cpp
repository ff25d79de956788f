// Writing the form into the device and reading it back, against the device emulator.
#include "app_fixture.h"

#include "app/form_binding.h"
#include "app/page_control.h"

#include "support/emulator_process.h"

#include "image/codec.h"
#include "image/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace programmer;
using namespace programmer::app;

namespace {

void click(const Shell& shell, const char* button) {
    shell.find<QPushButton>(QLatin1String(button))->click();
}

// A device image away from the initial form: output 2 at "1" and the others at "0" in the
// stop state, a transmit duration of 35 minutes, input 3 not scanned in the stop state, and
// input 1's 1-->0 transition switching to the record state, which hides its output boxes.
image::Image deviceImage() {
    image::Image image = initialFormImage();
    image[0] = 0x20;
    image[3] = 7;
    image[7] = 0x28;
    image[241] = 0x20;
    return image;
}

// The progress bar's values while a command ran.
QList<int> progressSteps(const QSignalSpy& spy) {
    QList<int> values;
    for (const QList<QVariant>& call : spy)
        values << call.at(0).toInt();
    return values;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

QList<int> everyByteThenZero() {
    QList<int> values;
    for (int k = 1; k <= 256; ++k)
        values << k;
    return values << 0;
}

// A write read back to prove it: the bar counts the written bytes, then the read ones.
QList<int> everyByteTwice() {
    return everyByteThenZero() + everyByteThenZero();
}

} // namespace

class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    void writeSendsTheFormsImage_data();
    void writeSendsTheFormsImage();
    void unprovenWriteFails_data();
    void unprovenWriteFails();
    void progressIsPaintedWhileBytesMove();
    void writeToASilentDeviceFails();
    void readShowsTheDevicesImage();
    void transferStops_data();
    void transferStops();
    void movedSettingsAreNoChange_data();
    void movedSettingsAreNoChange();
    void failedReadLeavesTheFormAlone_data();
    void failedReadLeavesTheFormAlone();
};

void TestTransfer::writeSendsTheFormsImage_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("steps");
    QTest::newRow("every echo right") << QStringList() << everyByteThenZero();
    QTest::newRow("first echo of byte 7 wrong, read back")
        << QStringList{"--wrong-echo", "7"} << everyByteTwice();
}

void TestTransfer::writeSendsTheFormsImage() {
    QFETCH(QStringList, options);
    QFETCH(QList<int>, steps);
    EmulatorProcess device(options);
    VERIFY_STARTED(device);
    Shell shell({device.portName()});
    click(shell, "Connect");
    QSignalSpy progress(shell.find<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged);

    click(shell, "Write");
    QVERIFY(shell.seams.errors.isEmpty());
    QCOMPARE(shell.seams.doneMessages, 1);
    QCOMPARE(shell.progress(), 0);
    QCOMPARE(progressSteps(progress), steps);
    QVERIFY(device.waitForMemory(toBytes(initialFormImage())));
    QCOMPARE(image::encode(shell.window.binding().read()), initialFormImage());
}

void TestTransfer::unprovenWriteFails_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("error"); // a part of the error box's text
    QTest::newRow("left inside an earlier write")
        << QStringList{"--start-in-write", "1"} << "перезапустите";
    QTest::newRow("a wrong echo, then a byte the device does not keep")
        << QStringList{"--wrong-echo", "3", "--stuck", "9=0"}
        << "Конфигурация в устройстве неверна";
}

// A write that cannot be proven is no write: an error box in the operator's words, no
// "Готово", the bar back at 0.
void TestTransfer::unprovenWriteFails() {
    QFETCH(QStringList, options);
    QFETCH(QString, error);
    EmulatorProcess device(options);
    VERIFY_STARTED(device);
    Shell shell({device.portName()});
    click(shell, "Connect");
    QCOMPARE(shell.status(), QStringLiteral("Подключено"));

    click(shell, "Write");
    QCOMPARE(shell.seams.errors.size(), 1);
    QVERIFY2(shell.seams.errors.first().contains(error), qPrintable(shell.seams.errors.first()));
    QCOMPARE(shell.seams.doneMessages, 0);
    QCOMPARE(shell.progress(), 0);
}

// The window is blocked while a transfer runs, so the bar must be painted from inside it:
// one paint per byte, not one at the end.
void TestTransfer::progressIsPaintedWhileBytesMove() {
    EmulatorProcess device;
    VERIFY_STARTED(device);
    Shell shell({device.portName()});
    shell.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
    click(shell, "Connect");
    PaintCounter paints(shell.find<QProgressBar>("ProgressBar1"));

    click(shell, "Write");
    QCOMPARE(shell.seams.doneMessages, 1);
    QVERIFY2(paints.count >= 256, qPrintable(QString::number(paints.count)));
}

void TestTransfer::writeToASilentDeviceFails() {
    EmulatorProcess device({QStringLiteral("--silent")});
    VERIFY_STARTED(device);
    Shell shell({device.portName()});
    click(shell, "Connect");

    click(shell, "Write");
    QCOMPARE(shell.seams.errors.size(), 1);
    QVERIFY(!shell.seams.errors.first().isEmpty());
    QCOMPARE(shell.seams.doneMessages, 0);
    QCOMPARE(shell.progress(), 0);
    QCOMPARE(shell.status(), QStringLiteral("Порт открыт, устройство не отвечает"));
}

void TestTransfer::readShowsTheDevicesImage() {
    EmulatorProcess device({}, toBytes(deviceImage()));
    VERIFY_STARTED(device);
    Shell shell({device.portName()});
    const image::OutputBoxNames fallBox = image::naming::input1Events12(false).output(1);
    const image::OutputBoxNames riseBox = image::naming::input1Events12(true).output(1);
    QVERIFY(!shell.find(QString::fromStdString(fallBox.box))->isHidden());
    click(shell, "Connect");
    QSignalSpy progress(shell.find<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged);

    click(shell, "Read");
    QVERIFY(shell.seams.errors.isEmpty());
    QCOMPARE(shell.seams.doneMessages, 1);
    QCOMPARE(shell.progress(), 0);
    QCOMPARE(progressSteps(progress), everyByteThenZero());
    image::Settings expected;
    image::decode(deviceImage(), expected);
    QCOMPARE(describe(shell.window.binding().read()), describe(expected));
    QCOMPARE(shell.find<QComboBox>("Port2_stop_st")->currentText(), QStringLiteral("1"));
    QCOMPARE(shell.find<QComboBox>("Port1_stop_st")->currentText(), QStringLiteral("0"));
    QCOMPARE(shell.find<QLineEdit>("Tr_len")->text(), QStringLiteral("35"));
    QVERIFY(shell.find<QCheckBox>("S_3ns")->isChecked());
    // The visibility handlers ran: the boxes of a state switch are hidden.
    QVERIFY(shell.find(QString::fromStdString(fallBox.box))->isHidden());
    QVERIFY(!shell.find(QString::fromStdString(riseBox.box))->isHidden());
}

void TestTransfer::failedReadLeavesTheFormAlone_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("mentioned"); // a text the error message contains
    QTest::newRow("200 bytes") << QStringList{"--read-count", "200"} << "200";
    QTest::newRow("silent device") << QStringList{"--silent"} << "не ответило";
    QTest::newRow("hang-up during the transfer")
        << QStringList{"--read-count", "100", "--hangup-after", "2"} << "";
}

void TestTransfer::failedReadLeavesTheFormAlone() {
    QFETCH(QStringList, options);
    QFETCH(QString, mentioned);
    EmulatorProcess device(options, toBytes(deviceImage()));
    VERIFY_STARTED(device);
    Shell shell({device.portName()});
    click(shell, "Connect");
    const QStringList before = describe(shell.window.binding().read());

    click(shell, "Read");
    QCOMPARE(shell.seams.errors.size(), 1);
    QVERIFY2(shell.seams.errors.first().contains(mentioned),
             qPrintable(shell.seams.errors.first()));
    QCOMPARE(shell.seams.doneMessages, 0);
    QCOMPARE(shell.progress(), 0);
    QCOMPARE(describe(shell.window.binding().read()), before);
}

void TestTransfer::transferStops_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("byEscape"); // else by a close request
    QTest::addColumn<QString>("advice");
    QTest::newRow("write, Escape") << "Write" << true << "перезапустите его";
    QTest::newRow("write, close") << "Write" << false << "перезапустите его";
    QTest::newRow("read, Escape") << "Read" << true << "обмен прерван";
}

// A slow device (every echo 100 ms late: a write would take half a minute): the window's
// controls are disabled while the bytes move, and Escape or a close request stops the
// transfer at the next byte, with the advice the command-line tool gives after Ctrl-C.
void TestTransfer::transferStops() {
    QFETCH(QString, command);
    QFETCH(bool, byEscape);
    QFETCH(QString, advice);
    EmulatorProcess device({QStringLiteral("--turnaround"), QStringLiteral("100")});
    VERIFY_STARTED(device);
    Shell shell({device.portName()});
    shell.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&shell.window));
    click(shell, "Connect");
    auto* bar = shell.find<QProgressBar>("ProgressBar1");
    bool disabledMeanwhile = false;
    connect(bar, &QProgressBar::valueChanged, &shell.window, [&](int value) {
        if (value != 3)
            return;
        disabledMeanwhile = !shell.window.pageControl()->isEnabled();
        if (byEscape)
            QTest::keyClick(&shell.window, Qt::Key_Escape);
        else
            shell.window.close();
    });

    click(shell, qPrintable(command));
    QVERIFY(disabledMeanwhile);
    QCOMPARE(shell.seams.doneMessages, 0);
    QCOMPARE(shell.seams.errors.size(), 1);
    QVERIFY2(shell.seams.errors.first().contains(advice), qPrintable(shell.seams.errors.first()));
    // The window stays, usable, in the connected state.
    QVERIFY(shell.window.isVisible());
    QVERIFY(shell.window.pageControl()->isEnabled());
    QCOMPARE(bar->value(), 0);
    QVERIFY(shell.find<QPushButton>("Disconnect")->isEnabled());
}

void TestTransfer::movedSettingsAreNoChange_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("write") << "Write";
    QTest::newRow("read") << "Read";
}

// What the device holds after a write or a read is what the form holds: nothing to lose.
void TestTransfer::movedSettingsAreNoChange() {
    QFETCH(QString, command);
    EmulatorProcess device;
    VERIFY_STARTED(device);
    Shell shell({device.portName()});
    click(shell, "Connect");
    shell.find<QCheckBox>("Stop_sleep")->click();
    QTRY_VERIFY(shell.window.isWindowModified());
    click(shell, qPrintable(command));
    QCOMPARE(shell.seams.doneMessages, 1);
    QVERIFY(!shell.window.holdsChanges());
    QTRY_VERIFY(!shell.window.isWindowModified());
}

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
