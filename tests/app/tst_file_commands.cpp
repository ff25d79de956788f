// Saving the form to a configuration file and loading one, through the dialog seams.
#include "app_fixture.h"

#include "app/form_binding.h"

#include "support/emulator_process.h"
#include "support/file_size_limit.h"
#include "support/scratch_folder.h"
#include "support/special_files.h"

#include "image/codec.h"
#include "image/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace programmer;
using namespace programmer::app;

namespace {

// click() returns after the connected slots have run, and the seams answer in place of the
// dialogs, so the tests can check files and messages on the next line.
void click(const Shell& shell, const char* button) {
    shell.find<QPushButton>(QLatin1String(button))->click();
}

// A file that cannot be opened reads as empty, which then fails the comparison with the expected
// bytes.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Gives the bar a value of its own, so that a command that resets it can be told from one that
// never touched it.
void setProgress(const Shell& shell, int value) {
    shell.find<QProgressBar>(QStringLiteral("ProgressBar1"))->setValue(value);
}

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void saveAtTheInitialFormWritesItsImage();
    void savedNameGetsTheDefaultSuffix_data();
    void savedNameGetsTheDefaultSuffix();
    void saveReplacesALongerFile();
    void cancelledDialogChangesNothing_data();
    void cancelledDialogChangesNothing();
    void failedSaveKeepsTheOldFile();
    void loadShowsTheFilesImage();
    void specialFilesAreRefused_data();
    void specialFilesAreRefused();
    void shortFileIsRefused();
    void loadAppliesEveryVisibilityAndEnableRule();
    void saveAndWriteCarryTheSameBytes();

private:
    QString path(const QString& name) const { return m_dir.path(name); }
    // Renewed by init() before each test and data row, so the tests may compare the folder's whole
    // content.
    ScratchFolder m_dir;
};

void TestFileCommands::init() {
    QVERIFY(m_dir.renew());
}

void TestFileCommands::saveAtTheInitialFormWritesItsImage() {
    Shell shell;
    shell.seams.nextSaveName = path(QStringLiteral("start.cff"));
    // The spy must be connected before the click, since the bar has finished its run by the time
    // click() returns.
    QSignalSpy progress(shell.find<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged);

    click(shell, "Save");
    QCOMPARE(readFile(path(QStringLiteral("start.cff"))), toBytes(initialFormImage()));
    // One change for each of the 256 bytes and one for the return to 0 make 257. Counting from
    // zero, entry 255 is the 256th change and carries the value 256, the full bar before the
    // reset.
    QCOMPARE(progress.count(), 257);
    QCOMPARE(progress.at(255).at(0).toInt(), 256);
    QCOMPARE(shell.progress(), 0);
    QCOMPARE(shell.seams.doneMessages, 1);
    QVERIFY(shell.seams.errors.isEmpty());
}

void TestFileCommands::savedNameGetsTheDefaultSuffix_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "config"
                               << "config.cff";
    QTest::newRow("cff") << "config.cff"
                         << "config.cff";
    // The default suffix is added only to a name that has none; one chosen by the operator is
    // kept.
    QTest::newRow("another suffix") << "config.bin"
                                    << "config.bin";
}

void TestFileCommands::savedNameGetsTheDefaultSuffix() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Shell shell;
    shell.seams.nextSaveName = path(chosen);
    click(shell, "Save");
    // Comparing the complete listing also shows that no second file was left under the name
    // without the suffix.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(readFile(path(written)).size(), 256);
}

void TestFileCommands::saveReplacesALongerFile() {
    Shell shell;
    // The old file has 1000 bytes and the image 256, so a save that wrote over the start without
    // cutting the rest would leave 744 old bytes behind.
    writeFile(path(QStringLiteral("old.cff")), QByteArray(1000, 'o'));
    shell.seams.nextSaveName = path(QStringLiteral("old.cff"));
    click(shell, "Save");
    QCOMPARE(readFile(path(QStringLiteral("old.cff"))), toBytes(initialFormImage()));
}

void TestFileCommands::cancelledDialogChangesNothing_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("save") << true;
    QTest::newRow("load") << false;
}

void TestFileCommands::cancelledDialogChangesNothing() {
    QFETCH(bool, save);
    Shell shell;
    shell.find<QComboBox>("Port3_wr_st")->setCurrentIndex(0);
    // A command that ran to its end, or failed on the way, leaves the bar at 0. A 5 that is still
    // there shows that cancelling stopped it before any work.
    setProgress(shell, 5);
    const QStringList form = describe(shell.window.binding().read());

    click(shell, save ? "Save" : "Load");
    // The dialog must have been opened once; otherwise a button that does nothing would pass all
    // the checks that follow.
    QCOMPARE(save ? shell.seams.saveDialogs : shell.seams.openDialogs, 1);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(shell.progress(), 5);
    QCOMPARE(describe(shell.window.binding().read()), form);
    QCOMPARE(shell.seams.doneMessages, 0);
    QVERIFY(shell.seams.errors.isEmpty());
}

// The disk takes no more bytes (a file size limit stands in for a full disk): the old file
// stays byte for byte, nothing is left beside it, and the operator is told.
void TestFileCommands::failedSaveKeepsTheOldFile() {
    Shell shell;
    const QString name = QStringLiteral("old.cff");
    const QByteArray old(1000, 'o');
    writeFile(path(name), old);
    shell.seams.nextSaveName = path(name);

    {
        // At 100 bytes the 256-byte image breaks off partway, after some of it could be written.
        // The block confines the limit to the click, so the checks below run without it.
        FileSizeLimit limit(100);
        click(shell, "Save");
    }
    // Hidden files are listed too, because a temporary file left beside the old one could have a
    // name that starts with a dot.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    QCOMPARE(shell.seams.errors.size(), 1);
    QVERIFY2(shell.seams.errors.first().contains(path(name)), qPrintable(shell.seams.errors[0]));
    QCOMPARE(readFile(path(name)), old);
    QCOMPARE(shell.progress(), 0);
    QCOMPARE(shell.seams.doneMessages, 0);
}

void TestFileCommands::loadShowsTheFilesImage() {
    Shell shell;
    // Bytes past the image are ignored.
    writeFile(path(QStringLiteral("in.cff")), toBytes(fileImage()) + QByteArray(44, '\xFF'));
    shell.seams.nextOpenName = path(QStringLiteral("in.cff"));
    // The image does not carry this setting, so a load must leave it as the operator had it. It is
    // ticked here and expected to be ticked still at the end.
    shell.find<QCheckBox>("Rec_sleep")->setChecked(true);
    const QString alarmBox = QString::fromStdString(image::naming::alarm(1).output(1).box);
    // The window is never shown in this test, so isVisible() would be false for every box.
    // isHidden() tells whether the box itself was hidden, shown window or not.
    QVERIFY(!shell.find(alarmBox)->isHidden());
    QSignalSpy progress(shell.find<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged);

    click(shell, "Load");
    QVERIFY(shell.seams.errors.isEmpty());
    QCOMPARE(shell.seams.doneMessages, 1);
    QCOMPARE(progress.count(), 257);
    QCOMPARE(shell.progress(), 0);
    // Decoding writes over settings that already exist. Setting recordSleep first mirrors the box
    // ticked before the load and lets it survive the decoding, as on the form.
    image::Settings expected;
    expected.main.recordSleep = true;
    image::decode(fileImage(), expected);
    QCOMPARE(describe(shell.window.binding().read()), describe(expected));
    QCOMPARE(shell.find<QComboBox>("Port2_wr_st")->currentText(), QStringLiteral("1"));
    QVERIFY(shell.find<QCheckBox>("R_4ns")->isChecked());
    QVERIFY(!shell.find<QCheckBox>("R_2ns")->isChecked());
    QVERIFY(shell.find<QCheckBox>("Rec_sleep")->isChecked());
    QVERIFY(shell.find(alarmBox)->isHidden());
}

void TestFileCommands::specialFilesAreRefused_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // Every kind of special file is tried in both directions, so a kind added to
    // specialFileKinds() is covered for saving and loading without a change here.
    for (const bool save : {true, false})
        for (const SpecialFile& kind : specialFileKinds())
            QTest::addRow("%s %s", save ? "save to" : "load from", qPrintable(kind.name))
                << save << kind.name << kind.reason;
}

// A FIFO, a device node, a folder, a link to one of them or a link loop: refused at once with
// what it is, the form and the folder unchanged.
void TestFileCommands::specialFilesAreRefused() {
    QFETCH(bool, save);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(makeSpecialFiles(m_dir->path()));
    Shell shell;
    shell.find<QComboBox>("Port3_wr_st")->setCurrentIndex(0);
    const QStringList form = describe(shell.window.binding().read());
    // The snapshot is taken after the special files are made and before the click, so it holds
    // them and nothing that a save might add.
    const QStringList folder = folderState(m_dir->path());
    (save ? shell.seams.nextSaveName : shell.seams.nextOpenName) = path(name);

    QElapsedTimer timer;
    timer.start();
    click(shell, save ? "Save" : "Load");
    // Opening a FIFO with no process at its other end blocks, so a command that opened the name
    // before checking what it is would hang instead of failing within the second.
    QVERIFY(timer.elapsed() < 1000);
    QCOMPARE(shell.seams.errors.size(), 1);
    // The message has to say both what the file is and where it is.
    QVERIFY2(shell.seams.errors.first().contains(reason), qPrintable(shell.seams.errors.first()));
    QVERIFY2(shell.seams.errors.first().contains(path(name)),
             qPrintable(shell.seams.errors.first()));
    QCOMPARE(describe(shell.window.binding().read()), form);
    QCOMPARE(folderState(m_dir->path()), folder);
    QCOMPARE(shell.progress(), 0);
    QCOMPARE(shell.seams.doneMessages, 0);
}

void TestFileCommands::shortFileIsRefused() {
    Shell shell;
    // One byte short of the 256 of a full image. The form is compared with its state before the
    // click, so not even the 255 bytes present may reach it.
    writeFile(path(QStringLiteral("short.cff")), toBytes(fileImage()).left(255));
    shell.seams.nextOpenName = path(QStringLiteral("short.cff"));
    const QStringList form = describe(shell.window.binding().read());

    click(shell, "Load");
    QCOMPARE(shell.seams.errors.size(), 1);
    QVERIFY2(shell.seams.errors.first().contains(path(QStringLiteral("short.cff"))),
             qPrintable(shell.seams.errors.first()));
    QCOMPARE(describe(shell.window.binding().read()), form);
    QCOMPARE(shell.progress(), 0);
    QCOMPARE(shell.seams.doneMessages, 0);
}

// After a load every output group box is shown exactly when its action list stands at
// index 0, and every alarm's time and weekday boxes are enabled exactly when it is ticked:
// also for lists the image does not touch (input 1's inactive modes, an action byte without
// a set bit) but that stood out of step with their boxes before.
void TestFileCommands::loadAppliesEveryVisibilityAndEnableRule() {
    Shell shell;
    // These lists are moved in code to an index other than 0, and the image written below gives no
    // new value for them. Their boxes must still agree with index 2 after the load.
    for (const char* name : {"P1_act_fr_on", "P1_act_PP", "Alrm4_act"})
        shell.find<QComboBox>(QLatin1String(name))->setCurrentIndex(2);
    // The image leaves alarm 3 off, so the load has to clear this tick and disable the alarm's
    // boxes with it.
    shell.find<QCheckBox>("Alrm3_en")->setChecked(true);

    image::Image image = initialFormImage();
    // Each of these four bytes sets two lists. Between them they give input 1 the indexes 2, 3, 0
    // and 1 and input 2 the indexes 3, 0, 1 and 2, so each input has one list at 0, whose boxes
    // are shown, and three that hide theirs.
    image[7] = 0x21;       // P1_act_l 2, P1_act_h 3
    image[75] = 0x84;      // P11_act_l 0, P11_act_h 1
    image[44] = 0x18;      // P2_act_l 3, P2_act_h 0
    image[106] = 0x42;     // P21_act_l 1, P21_act_h 2
    // Alarm blocks lie 20 bytes apart from 135 on, so alarm k starts at 135 + 20 * (k - 1): alarm
    // 4 at 195, alarm 5 at 215. The action is the byte 3 after the start.
    image[135] = 0x80;     // alarm 1 enabled ...
    image[135 + 3] = 0x40; // ... switching to the stop state
    image[155 + 3] = 0x10; // alarm 2: transmit state
    image[195 + 3] = 0x00; // alarm 4: no bit, keeps index 2
    image[215] = 0xC0;     // alarm 5 enabled on Mondays
    writeFile(path(QStringLiteral("rules.cff")), toBytes(image));
    shell.seams.nextOpenName = path(QStringLiteral("rules.cff"));

    click(shell, "Load");
    QVERIFY(shell.seams.errors.isEmpty());

    // Ties an action list to the names of the four output boxes it governs, so that one loop can
    // check inputs and alarms alike.
    struct Rule {
        QString list;
        image::OutputNaming boxes;
    };
    std::vector<Rule> rules{{"P1_act_l", image::naming::input1Events12(false)},
                            {"P1_act_h", image::naming::input1Events12(true)},
                            {"P11_act_l", image::naming::input1Events34(false)},
                            {"P11_act_h", image::naming::input1Events34(true)},
                            {"P1_act_fr_on", image::naming::input1FreqOn()},
                            {"P1_act_fr_off", image::naming::input1FreqOff()},
                            {"P1_act_PP", image::naming::input1Packet()},
                            {"P2_act_l", image::naming::input2Events12(false)},
                            {"P2_act_h", image::naming::input2Events12(true)},
                            {"P21_act_l", image::naming::input2Events34(false)},
                            {"P21_act_h", image::naming::input2Events34(true)}};
    for (int k = 1; k <= 5; ++k)
        rules.push_back({QStringLiteral("Alrm%1_act").arg(k), image::naming::alarm(k)});
    // Counted because the comparison in the loop would also hold if every list stood at 0. Eleven
    // lists and five alarms make 16 rules; 11 of them hide their four boxes, 44 in all, and the
    // other 5 show theirs.
    int hidden = 0;
    for (const Rule& rule : rules) {
        const bool atZero = shell.find<QComboBox>(rule.list)->currentIndex() == 0;
        for (int n = 1; n <= 4; ++n) {
            QWidget* box = shell.find(QString::fromStdString(rule.boxes.output(n).box));
            QVERIFY(box);
            // Hidden and index 0 must always be opposites, so this one check catches a box wrongly
            // shown as well as one wrongly hidden.
            QVERIFY2(box->isHidden() != atZero, qPrintable(rule.list));
            hidden += box->isHidden();
        }
    }
    // P1 l and h, P11 h, fr_on, PP, P2 l, P21 l and h, alarms 1, 2 and 4.
    QCOMPARE(hidden, 4 * 11);

    for (int k = 1; k <= 5; ++k) {
        const QString alarm = QStringLiteral("Alrm%1").arg(k);
        const bool enabled = shell.find<QCheckBox>(alarm + QStringLiteral("_en"))->isChecked();
        // Alarms 1 and 5 are switched on by the image. Checking the tick itself first keeps the
        // comparisons below from agreeing on a wrong state.
        QCOMPARE(enabled, k == 1 || k == 5);
        QCOMPARE(shell.find(alarm + QStringLiteral("_t"))->isEnabled(), enabled);
        for (int d = 1; d <= 7; ++d)
            QCOMPARE(shell.find(alarm + QStringLiteral("_d%1").arg(d))->isEnabled(), enabled);
    }
}

void TestFileCommands::saveAndWriteCarryTheSameBytes() {
    EmulatorProcess device;
    VERIFY_STARTED(device);
    // The window is given the emulator's port as its list of ports, so Connect reaches the
    // emulator and no real device.
    Shell shell({device.portName()});
    image::Settings settings;
    image::decode(fileImage(), settings);
    // Two fields are changed after decoding, so the expected bytes are not simply those of
    // fileImage(): both commands have to encode what the form holds now.
    settings.main.transmitMinutes = "1275";
    settings.input1.events12.fall.time = "-100";
    shell.window.binding().write(settings);
    click(shell, "Connect");

    shell.seams.nextSaveName = path(QStringLiteral("same.cff"));
    // Save and Write run one after the other with no edit between them, so both take their bytes
    // from the same form.
    click(shell, "Save");
    click(shell, "Write");
    QVERIFY(shell.seams.errors.isEmpty());
    const QByteArray saved = readFile(path(QStringLiteral("same.cff")));
    QCOMPARE(saved.size(), 256);
    // The emulator is a process of its own, so its memory is waited for rather than read at once.
    // The saved file is the reference, which proves the two commands equal without a third copy of
    // the bytes.
    QVERIFY(device.waitForMemory(saved));
    // One message for the save and one for the write.
    QCOMPARE(shell.seams.doneMessages, 2);
}

QTEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
