// The emulator's command line: files it refuses at start, the memory it starts with, and
// its help.

#include "support/raw_device.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Longest wait for an emulator that should end by itself. One that keeps running past it fails the
// test instead of hanging the run.
constexpr int kQuickExitMs = 3000;

// A short write counts as a failure too, so the caller learns of a truncated input file. Opening
// for writing creates the file or empties an old one.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The first 256 bytes all differ, since 7 is odd, and then the cycle repeats: byte 0 is 3, byte 1
// is 10, byte 36 is 255 and byte 37 wraps round to 6. A read that starts a few bytes off therefore
// fails the comparison.
QByteArray counting(int size) {
    QByteArray bytes(size, '\0');
    for (int k = 0; k < size; ++k)
        bytes[k] = char(k * 7 + 3);
    return bytes;
}

} // namespace

class TestEmulatorStart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refusesBadStart_data();
    void refusesBadStart();
    void longerMemoryFileGivesItsFirstBytes();
    void helpNamesEveryOption_data();
    void helpNamesEveryOption();

private:
    // One folder serves the whole run. path() only joins names and creates nothing, which the rows
    // for missing files rely on.
    QTemporaryDir m_dir;
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
};

// Qt Test calls this once, before any row function or test, so the rows can name these entries as
// already there.
void TestEmulatorStart::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    // One byte fewer than the 256 positions of the image, the longest file that is still too
    // short.
    QVERIFY(writeFile(path("short.cff"), counting(255)));
    // Opening a FIFO normally blocks until its other end is opened, so an emulator that opened
    // this one without a check would hang and run into kQuickExitMs.
    QCOMPARE(::mkfifo(path("fifo").toLocal8Bit().constData(), 0600), 0);
}

// Each case ends the emulator at once with status 2 and a reason that names the file or the
// option, before it names a port.
void TestEmulatorStart::refusesBadStart_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    // For a bad file the path is both the option's value and the text the reason must start with.
    auto file = [](const char* row, const char* option, const QString& path) {
        QTest::newRow(row) << QStringList{QString::fromLatin1(option), path} << path;
    };
    // For a bad value the reason must start with the option's name; the value itself is not looked
    // for.
    auto option = [](const char* row, const char* option, const char* value) {
        const QString name = QString::fromLatin1(option);
        QTest::newRow(row) << QStringList{name, QString::fromLatin1(value)} << name;
    };
    const QString folder = path("folder");
    const QString fifo = path("fifo");
    const QString missingFolder = path("missing/file");

    file("memory: folder", "--memory", folder);
    file("memory: short file", "--memory", path("short.cff"));
    file("memory: FIFO", "--memory", fifo);
    file("memory: missing file", "--memory", path("missing.cff"));
    file("dump: folder", "--dump", folder);
    file("dump: FIFO", "--dump", fifo);
    file("dump: device node", "--dump", QStringLiteral("/dev/null"));
    file("dump: missing folder", "--dump", missingFolder);
    file("log: folder", "--log", folder);
    file("log: FIFO", "--log", fifo);
    file("log: missing folder", "--log", missingFolder);
    // Positions run from 0 to 255, so 256 is the first one out of range, here, in --start-in-write
    // and as the second entry of the list "3,256".
    option("stuck: position out of range", "--stuck", "256=1");
    option("stuck: no value", "--stuck", "5");
    option("latency: negative", "--latency", "-1");
    option("abandon: never", "--abandon-write-after", "0");
    option("spacing: too long", "--spacing", "10001");
    option("chatter: never", "--chatter", "0");
    option("start in write: past the image", "--start-in-write", "256");
    option("double echo: position out of range", "--double-echo", "3,256");
    option("garble: not a position", "--garble", "x");
}

void TestEmulatorStart::refusesBadStart() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QProcess emulator;
    emulator.start(EmulatorProcess::program(), arguments);
    QVERIFY(emulator.waitForFinished(kQuickExitMs));
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(emulator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(emulator.exitCode(), 2);
    QCOMPARE(emulator.readAllStandardOutput(), QByteArray());
    const QString reason = QString::fromUtf8(emulator.readAllStandardError());
    // The name must follow the program's prefix directly; a reason that mentions it further on
    // does not pass.
    QVERIFY2(reason.startsWith(QStringLiteral("device-emulator: ") + named), qPrintable(reason));
}

void TestEmulatorStart::longerMemoryFileGivesItsFirstBytes() {
    // 44 bytes more than the image holds, and they must not show in what "R" reads back.
    const QByteArray file = counting(300);
    RawDevice device({}, file);
    VERIFY_STARTED(device);
    PtyClient& port = device.port;
    QVERIFY(port.write("R"));
    QCOMPARE(port.read(256, 2000), file.left(256));
}

void TestEmulatorStart::helpNamesEveryOption_data() {
    QTest::addColumn<QString>("option");
    const QString options = QStringLiteral(
        "--memory --dump --log --silent --wrong-echo --always-wrong-echo --stuck --read-count "
        "--wrong-clock-answer --short-clock --hangup-after --abandon-write-after --flood --pace "
        "--latency --jitter --turnaround --clock --late --extra-bytes --stall-read --spacing "
        "--chatter --start-in-write --double-echo --garble");
    for (const QString& option : options.split(QLatin1Char(' ')))
        QTest::newRow(qPrintable(option)) << option;
}

// One line per option, each starting with the option's name.
void TestEmulatorStart::helpNamesEveryOption() {
    QFETCH(QString, option);
    QProcess emulator;
    emulator.start(EmulatorProcess::program(), {QStringLiteral("--help")});
    QVERIFY(emulator.waitForFinished(kQuickExitMs));
    QCOMPARE(emulator.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(emulator.readAllStandardOutput()).split('\n');
    // The space after the name keeps one option from matching another that begins the same way:
    // "--late " does not match the line of "--latency". The two spaces before it leave out
    // mentions inside another option's description.
    const auto described = std::count_if(lines.begin(), lines.end(), [&](const QString& line) {
        return line.startsWith(QStringLiteral("  ") + option + QLatin1Char(' '));
    });
    QCOMPARE(described, 1);
}

QTEST_GUILESS_MAIN(TestEmulatorStart)
#include "tst_emulator_start.moc"
