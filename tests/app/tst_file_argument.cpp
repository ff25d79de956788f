// `programmer FILE.cff`: the window starts with the file on the form, loaded as the Load
// command loads it; a file that cannot be loaded is refused with the error box. Also the
// options that print and exit without a display.
#include "app_fixture.h"

#include "app/form_binding.h"

#include "image/codec.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

using namespace programmer;
using namespace programmer::app;

namespace {

// The expected form is found by decoding the same image the tests write to disk, over default
// settings. describe() turns it into a list of strings, so a failed comparison points at the entry
// that differs.
QStringList fileSettings() {
    image::Settings settings;
    image::decode(fileImage(), settings);
    return describe(settings);
}

} // namespace

// init() runs before every test and every data row, so each starts with an empty folder. The first
// two tests drive a window inside this process; the others start the built program and judge it by
// its exit code and output.
class TestFileArgument : public QObject {
    Q_OBJECT
private slots:
    void init();
    void fileIsOnTheForm_data();
    void fileIsOnTheForm();
    void unusableFileIsRefused_data();
    void unusableFileIsRefused();
    void printsAndExitsWithoutADisplay_data();
    void printsAndExitsWithoutADisplay();
    void traceThatCannotBeOpenedStopsTheStart();
    void startsWithoutARuntimeFolderSilently();

private:
    QString writeFile(const QByteArray& bytes);
    // Held by pointer because QTemporaryDir cannot be assigned anew; replacing the object deletes
    // the previous folder with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileArgument::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestFileArgument::writeFile(const QByteArray& bytes) {
    const QString path = m_dir->filePath(QStringLiteral("given.cff"));
    QFile file(path);
    // QVERIFY leaves a function with a bare return, which does not compile in one that returns a
    // QString, so a failed write ends the run through qFatal instead.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestFileArgument::fileIsOnTheForm_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("256 bytes") << toBytes(fileImage());
    // 256 + 44 = 300 bytes: the surplus must be neither refused nor shown on the form.
    QTest::newRow("bytes past the image") << toBytes(fileImage()) + QByteArray(44, '\xFF');
}

void TestFileArgument::fileIsOnTheForm() {
    QFETCH(QByteArray, bytes);
    Shell shell;
    shell.window.openConfigFile(writeFile(bytes));
    QVERIFY2(shell.seams.errors.isEmpty(), qPrintable(shell.seams.errors.join('\n')));
    QCOMPARE(shell.seams.doneMessages, 1);
    // The file goes straight to the form: one message of success, and the open dialog is never
    // asked for.
    QCOMPARE(shell.seams.openDialogs, 0);
    QCOMPARE(describe(shell.window.binding().read()), fileSettings());
    QCOMPARE(shell.progress(), 0);
}

void TestFileArgument::unusableFileIsRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exists");
    // 255 bytes is the closest miss to a full image of 256, so a length check that is off by one
    // shows up here.
    QTest::newRow("one byte short") << toBytes(fileImage()).left(255) << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("missing") << QByteArray() << false;
}

void TestFileArgument::unusableFileIsRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    Shell shell;
    // given.cff is the only name writeFile() uses, and the folder is new for this row, so
    // missing.cff cannot exist.
    const QString path = exists ? writeFile(bytes) : m_dir->filePath(QStringLiteral("missing.cff"));

    shell.window.openConfigFile(path);
    QCOMPARE(shell.seams.errors.size(), 1);
    QVERIFY2(shell.seams.errors.first().contains(path), qPrintable(shell.seams.errors.first()));
    QCOMPARE(shell.seams.doneMessages, 0);
    // The form must stand as in a new window, both as described settings and as encoded bytes, so
    // a load that stopped halfway would show.
    QCOMPARE(describe(shell.window.binding().read()), describe(image::Settings{}));
    QCOMPARE(toBytes(image::encode(shell.window.binding().read())), toBytes(initialFormImage()));
    QCOMPARE(shell.progress(), 0);
}

void TestFileArgument::printsAndExitsWithoutADisplay_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("printed");
    QTest::newRow("--version") << "--version" << QStringLiteral("programmer " PROGRAMMER_VERSION);
    QTest::newRow("--help") << "--help"
                            << "[FILE.cff]";
}

void TestFileArgument::printsAndExitsWithoutADisplay() {
    QFETCH(QString, option);
    QFETCH(QString, printed);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these variables the program inherits neither a display nor the platform plugin
    // chosen for the tests. Options handled only after connecting to a display would fail here.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PROGRAMMER_PATH), {option});
    QVERIFY(process.waitForFinished(30000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    // The exit code has meaning only after a normal exit, so a crash is ruled out first.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(output.contains(printed), qPrintable(output));
}

void TestFileArgument::traceThatCannotBeOpenedStopsTheStart() {
    QProcess process;
    // The folder no/such does not exist in the new temporary folder, so the trace file cannot be
    // created. The program must end by itself with code 2 and name the file on standard error.
    process.start(
        QStringLiteral(PROGRAMMER_PATH),
        {QStringLiteral("--trace"), m_dir->filePath(QStringLiteral("no/such/trace.txt"))});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    const QString error = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(error.contains(QStringLiteral("trace.txt")), qPrintable(error));
}

// As root, from a service or from a build script there is no XDG_RUNTIME_DIR: the window
// starts as the command-line tool does, with none of Qt's English notes about that folder.
void TestFileArgument::startsWithoutARuntimeFolderSilently() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only this one variable is removed; the display settings of the test run stay, since this
    // start does build the window.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess process;
    process.setProcessEnvironment(environment);
    // The screenshot option makes the program exit on its own, so a complete start can be observed
    // without anyone closing the window. It gets 60 seconds, twice the time of the runs above.
    process.start(QStringLiteral(PROGRAMMER_PATH),
                  {QStringLiteral("--screenshot"), m_dir->filePath(QStringLiteral("shots"))});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QString error = QString::fromUtf8(process.readAllStandardError());
    // Qt begins its messages about the runtime folder with the class name QStandardPaths, so its
    // absence shows that they were kept quiet.
    QVERIFY2(!error.contains(QStringLiteral("QStandardPaths")), qPrintable(error));
}

QTEST_MAIN(TestFileArgument)
#include "tst_file_argument.moc"
