// What programmer-cli refuses before it opens anything for writing or sends a byte: an
// output that is one of the command's inputs or another of its outputs, an image under a
// .json name, one device named twice, empty names, and a port that another program holds
// with an advisory lock. Each refusal leaves the files as they were and the line untouched.

#include "cli_runner.h"

#include "link/serial_link.h"
#include "support/emulator_process.h"
#include "support/scratch_folder.h"
#include "support/test_files.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace programmer;
using namespace programmer::cli;

namespace {

QByteArray sourceImage() {
    QByteArray bytes(256, '\0');
    for (int k = 0; k < 256; ++k)
        bytes[k] = char((k * 37 + 11) & 0xFF);
    return bytes;
}

const QByteArray kSettings = "{\"Tr_len\": \"35\"}\n";

// Proves that nothing reached the device: a byte that the device ignores is sent after the
// command, and it must be the first that the device received.
bool lineUntouched(EmulatorProcess& emulator) {
    link::SerialLink marker;
    marker.setPortName(emulator.portName());
    marker.open();
    marker.write("x");
    return emulator.waitForReceived(1) && emulator.receivedBytes() == "x";
}

// An open of the port that holds an exclusive advisory lock, as terminal programs take it.
class PortLock {
public:
    explicit PortLock(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~PortLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;
    bool lock() { return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }

private:
    int m_fd;
};

} // namespace

class TestCliRefusals : public QObject {
    Q_OBJECT

private slots:
    void init();
    void refusedBeforeAnythingIsSent_data();
    void refusedBeforeAnythingIsSent();
    void portsThatShareANameGetTheirOwnTraces();
    void portLockedByAnotherProgram_data();
    void portLockedByAnotherProgram();
    void openPortIsLockedForOthers();

private:
    QString path(const QString& name) const { return m_dir.path(name); }
    ScratchFolder m_dir;
};

void TestCliRefusals::init() {
    QVERIFY(m_dir.renew());
    QVERIFY(writeFile(path("source.cff"), sourceImage()));
    QVERIFY(writeFile(path("settings.json"), kSettings));
    QVERIFY(QFile::link(path("source.cff"), path("source-link.log")));
    QVERIFY(QFile::link(path("settings.json"), path("settings-link.cff")));
}

// In the arguments, "P" stands for the emulator's port, "L" for a link to it, and a name
// in the test's folder for that file.
void TestCliRefusals::refusedBeforeAnythingIsSent_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message"); // a part of what stderr says
    QTest::newRow("--trace is the source")
        << QStringList{"write", "source.cff", "--port", "P", "--trace", "source.cff"}
        << "один и тот же файл";
    QTest::newRow("--trace is the source through a link")
        << QStringList{"write", "source.cff", "--port", "P", "--trace", "source-link.log"}
        << "один и тот же файл";
    QTest::newRow("-o is the settings file")
        << QStringList{"encode", "settings.json", "-o", "settings-link.cff"}
        << "один и тот же файл";
    QTest::newRow("-o is the trace")
        << QStringList{"read", "--port", "P", "-o", "out.cff", "--trace", "out.cff"}
        << "один и тот же файл";
    QTest::newRow("--trace is the port")
        << QStringList{"read", "--port", "P", "-o", "out.cff", "--trace", "P"}
        << "один и тот же файл";
    QTest::newRow("read -o x.json")
        << QStringList{"read", "--port", "P", "-o", "out.json"} << "--json";
    QTest::newRow("encode -o x.json")
        << QStringList{"encode", "settings.json", "-o", "out.json"} << ".json";
    QTest::newRow("the same port twice")
        << QStringList{"write", "source.cff", "--port", "P", "--port", "P"}
        << "одно и то же устройство";
    QTest::newRow("a port and a link to it")
        << QStringList{"write", "source.cff", "--port", "P", "--port", "L"}
        << "одно и то же устройство";
    QTest::newRow("the source's port written to")
        << QStringList{"write", "port:L", "--port", "P"} << "одно и то же устройство";
    QTest::newRow("--port \"\"") << QStringList{"probe", "--port", ""} << "--port";
    QTest::newRow("--trace \"\"") << QStringList{"probe", "--port", "P", "--trace", ""}
                                  << "--trace";
    // Who and which batch go into every record: a blank or a name that would drive the
    // terminal of whoever lists the records is refused.
    QTest::newRow("--operator blank")
        << QStringList{"write", "source.cff", "--port", "P", "--operator", "  "} << "--operator";
    QTest::newRow("--batch with an escape")
        << QStringList{"write", "source.cff", "--port", "P", "--batch", "\x1b[31mЗ-17"}
        << "--batch: управляющие символы";
}

void TestCliRefusals::refusedBeforeAnythingIsSent() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    EmulatorProcess emulator;
    QVERIFY2(emulator.isReady(), qPrintable(emulator.errorString()));
    QVERIFY(QFile::link(emulator.portName(), path("port-link")));
    for (QString& arg : args) {
        if (arg == QLatin1String("P"))
            arg = emulator.portName();
        else if (arg == QLatin1String("L") || arg == QLatin1String("port:L"))
            arg.replace(QLatin1Char('L'), path("port-link"));
        else if (arg.contains(QLatin1Char('.')) && !arg.startsWith(QLatin1Char('-')))
            arg = path(arg);
    }
    const CliRun run = runTool(args);
    QCOMPARE(run.code, int(kBadInput));
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    QCOMPARE(readFile(path("source.cff")), sourceImage());
    QCOMPARE(readFile(path("settings.json")), kSettings);
    QVERIFY(!QFile::exists(path("out.cff")));
    QVERIFY(!QFile::exists(path("out.json")));
    QVERIFY(lineUntouched(emulator));
}

// Two ports whose names end alike ("…/a/0" and "…/b/0") trace into two files, both named
// on stderr, each with its own port's bytes.
void TestCliRefusals::portsThatShareANameGetTheirOwnTraces() {
    EmulatorProcess first, second;
    QVERIFY2(first.isReady() && second.isReady(), qPrintable(first.errorString()));
    QVERIFY(QDir(m_dir->path()).mkpath("a") && QDir(m_dir->path()).mkpath("b"));
    QVERIFY(QFile::link(first.portName(), path("a/0")));
    QVERIFY(QFile::link(second.portName(), path("b/0")));
    const CliRun run = runTool({"write", path("source.cff"), "--port", path("a/0"), "--port",
                                path("b/0"), "--trace", path("trace.log"), "--quiet"});
    QCOMPARE(run.code, int(kSuccess));
    const QString firstTrace = path("trace.log.0.1");
    const QString secondTrace = path("trace.log.0.2");
    QVERIFY2(run.err.contains(firstTrace.toUtf8()) && run.err.contains(secondTrace.toUtf8()),
             run.err.constData());
    for (const auto& [trace, port] :
         {std::pair{firstTrace, path("a/0")}, std::pair{secondTrace, path("b/0")}}) {
        const QByteArray text = readFile(trace);
        QVERIFY2(text.contains(("порт " + port + " открыт").toUtf8()), text.constData());
        QVERIFY2(text.trimmed().endsWith(("порт " + port + " закрыт").toUtf8()), text.constData());
    }
}

void TestCliRefusals::portLockedByAnotherProgram_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("probe") << QStringList{"probe"};
    QTest::newRow("read") << QStringList{"read", "-o", "out.cff"};
    QTest::newRow("write") << QStringList{"write", "source.cff"};
}

void TestCliRefusals::portLockedByAnotherProgram() {
    QFETCH(QStringList, args);
    EmulatorProcess emulator;
    QVERIFY2(emulator.isReady(), qPrintable(emulator.errorString()));
    for (QString& arg : args)
        if (arg.contains(QLatin1Char('.')))
            arg = path(arg);
    {
        PortLock other(emulator.portName());
        QVERIFY(other.lock());
        const CliRun run = runTool(args + QStringList{"--port", emulator.portName(), "--quiet"});
        QCOMPARE(run.code, int(kDeviceFailure));
        QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("занят другой программой")),
                 run.err.constData());
    }
    QVERIFY(!QFile::exists(path("out.cff")));
    QVERIFY(lineUntouched(emulator));
}

// While the link holds the port, another program's lock on it fails, root or not.
void TestCliRefusals::openPortIsLockedForOthers() {
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (flock.isEmpty())
        QSKIP("no flock(1) on this system");
    EmulatorProcess emulator;
    QVERIFY2(emulator.isReady(), qPrintable(emulator.errorString()));
    link::SerialLink ours;
    ours.setPortName(emulator.portName());
    ours.open();
    QProcess other;
    // -E: the status when the lock is refused; an open refused as busy fails too.
    other.start(flock, {"-n", "-E", "75", emulator.portName(), "true"});
    QVERIFY(other.waitForFinished(5000));
    QVERIFY2(other.exitCode() != 0, qPrintable(QString::number(other.exitCode())));
    ours.close();
    other.start(flock, {"-n", "-E", "75", emulator.portName(), "true"});
    QVERIFY(other.waitForFinished(5000));
    QCOMPARE(other.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestCliRefusals)
#include "tst_cli_refusals.moc"
