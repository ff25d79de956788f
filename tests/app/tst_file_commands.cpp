// Saving the form to a configuration file and loading one, through the dialog seams.
#include "app_fixture.h"

#include "app/form_binding.h"

#include "support/emulator_process.h"

#include "image/codec.h"
#include "image/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void click(const Shell& shell, const char* button) {
    shell.find<QPushButton>(QLatin1String(button))->click();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file image away from the initial form: record-state output 2 at "1", the others at "0",
// record-state input 1 and 4 not scanned, alarm 1's action switching to the stop state
// (which hides its output boxes).
cfg::Image fileImage() {
    cfg::Image image = initialFormImage();
    image[1] = 0x20;
    image[135 + 3] = 0x40;
    image[242] = 0x90;
    return image;
}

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
    void shortFileIsRefused();
    void saveAndWriteCarryTheSameBytes();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileCommands::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFileCommands::saveAtTheInitialFormWritesItsImage() {
    Shell shell;
    shell.seams.nextSaveName = path(QStringLiteral("start.cff"));
    QSignalSpy progress(shell.find<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged);

    click(shell, "Save");
    QCOMPARE(readFile(path(QStringLiteral("start.cff"))), toBytes(initialFormImage()));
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
    QTest::newRow("another suffix") << "config.bin"
                                    << "config.bin";
}

void TestFileCommands::savedNameGetsTheDefaultSuffix() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Shell shell;
    shell.seams.nextSaveName = path(chosen);
    click(shell, "Save");
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(readFile(path(written)).size(), 256);
}

void TestFileCommands::saveReplacesALongerFile() {
    Shell shell;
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
    setProgress(shell, 5);
    const QStringList form = describe(shell.window.binding().read());

    click(shell, save ? "Save" : "Load");
    QCOMPARE(save ? shell.seams.saveDialogs : shell.seams.openDialogs, 1);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(shell.progress(), 5);
    QCOMPARE(describe(shell.window.binding().read()), form);
    QCOMPARE(shell.seams.doneMessages, 0);
    QVERIFY(shell.seams.errors.isEmpty());
}

// The file system refuses the save although the old file is reachable: the temporary file
// beside a name of 250 characters would need a longer name than it allows.
void TestFileCommands::failedSaveKeepsTheOldFile() {
    Shell shell;
    const QString name = QString(246, QLatin1Char('c')) + QStringLiteral(".cff");
    const QByteArray old(1000, 'o');
    writeFile(path(name), old);
    shell.seams.nextSaveName = path(name);

    click(shell, "Save");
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
    shell.find<QCheckBox>("Rec_sleep")->setChecked(true);
    const QString alarmBox = QString::fromStdString(cfg::naming::alarm(1).output(1).box);
    QVERIFY(!shell.find(alarmBox)->isHidden());
    QSignalSpy progress(shell.find<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged);

    click(shell, "Load");
    QVERIFY(shell.seams.errors.isEmpty());
    QCOMPARE(shell.seams.doneMessages, 1);
    QCOMPARE(progress.count(), 257);
    QCOMPARE(shell.progress(), 0);
    cfg::Settings expected;
    expected.main.recordSleep = true;
    cfg::decode(fileImage(), expected);
    QCOMPARE(describe(shell.window.binding().read()), describe(expected));
    QCOMPARE(shell.find<QComboBox>("Port2_wr_st")->currentText(), QStringLiteral("1"));
    QVERIFY(shell.find<QCheckBox>("R_4ns")->isChecked());
    QVERIFY(!shell.find<QCheckBox>("R_2ns")->isChecked());
    QVERIFY(shell.find<QCheckBox>("Rec_sleep")->isChecked());
    QVERIFY(shell.find(alarmBox)->isHidden());
}

void TestFileCommands::shortFileIsRefused() {
    Shell shell;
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

void TestFileCommands::saveAndWriteCarryTheSameBytes() {
    EmulatorProcess device;
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
    Shell shell({device.portName()});
    cfg::Settings settings;
    cfg::decode(fileImage(), settings);
    settings.main.transmitMinutes = "1275";
    settings.input1.events12.fall.time = "-100";
    shell.window.binding().write(settings);
    click(shell, "Connect");

    shell.seams.nextSaveName = path(QStringLiteral("same.cff"));
    click(shell, "Save");
    click(shell, "Write");
    QVERIFY(shell.seams.errors.isEmpty());
    const QByteArray saved = readFile(path(QStringLiteral("same.cff")));
    QCOMPARE(saved.size(), 256);
    QVERIFY(device.waitForMemory(saved));
    QCOMPARE(shell.seams.doneMessages, 2);
}

QTEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
