// `programmer-cli write --log FILE --backup DIR` against emulators: one log line per device
// with its outcome, the bytes sent again and the image's SHA-256; the backups hold what each
// device held before; two processes share one log line by line.

#include "cli_runner.h"

#include "support/emulator_process.h"
#include "support/scratch_folder.h"
#include "support/small_file_system.h"
#include "support/test_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace programmer;
using namespace programmer::cli;

namespace {

// An image unlike the emulator's empty memory and unlike each device's own.
QByteArray sourceImage() {
    QByteArray bytes(256, '\0');
    for (int k = 0; k < 256; ++k)
        bytes[k] = char((k * 13 + 5) & 0xFF);
    return bytes;
}

// What device `n` holds before it is written.
QByteArray heldBefore(int n) {
    QByteArray bytes(256, '\0');
    for (int k = 0; k < 256; ++k)
        bytes[k] = char((k + 31 * n + 1) & 0xFF);
    return bytes;
}

QString sha256Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The log's lines, each parsed; a line that is not a whole JSON object fails the test.
QList<QJsonObject> logLines(const QString& path) {
    QList<QJsonObject> objects;
    const QByteArray text = readFile(path);
    if (!text.isEmpty() && !text.endsWith('\n'))
        qWarning("the log does not end with a line end");
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            qWarning("not a whole line: %s", line.left(120).constData());
            return {};
        }
        objects << document.object();
    }
    return objects;
}

} // namespace

class TestWriteLog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void logRecordsTheOutcome_data();
    void logRecordsTheOutcome();
    void twoProcessesShareOneLog();
    void failedBackupLeavesTheDeviceUnwritten();
    void portThatDoesNotOpenIsLogged();
    void unusableLogTouchesNoDevice();
    void fullDiskLeavesALogOfWholeLines();

private:
    QString path(const QString& name) const { return m_dir.path(name); }
    ScratchFolder m_dir;
};

void TestWriteLog::init() {
    QVERIFY(m_dir.renew());
    QVERIFY(writeFile(path("source.cff"), sourceImage()));
}

void TestWriteLog::logRecordsTheOutcome_data() {
    QTest::addColumn<QStringList>("device");  // emulator options
    QTest::addColumn<QStringList>("options"); // write options beyond --port and --log
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("resent");
    QTest::addColumn<QString>("message"); // a part of the message; empty: none

    QTest::newRow("written") << QStringList{} << QStringList{} << 0 << "written" << 0 << "";
    QTest::newRow("verified") << QStringList{} << QStringList{"--verify"} << 0 << "verified" << 0
                              << "";
    // Bytes sent again put the echo stream out of step: the write is read back to prove it.
    QTest::newRow("two wrong echoes")
        << QStringList{"--wrong-echo", "3,7"} << QStringList{} << 0 << "verified" << 2 << "";
    QTest::newRow("a wrong echo, then a byte that does not take the write")
        << QStringList{"--wrong-echo", "3", "--stuck", "9=0"} << QStringList{} << 3 << "failed" << 1
        << "Конфигурация в устройстве неверна";
    QTest::newRow("a byte never echoed right")
        << QStringList{"--always-wrong-echo", "5"} << QStringList{} << 3 << "failed" << 5
        << "неверное эхо";
    QTest::newRow("silent") << QStringList{"--silent"} << QStringList{} << 3 << "failed" << 0
                            << "не ответило";
    QTest::newRow("unplugged in the middle")
        << QStringList{"--hangup-after", "100"} << QStringList{} << 3 << "failed" << 0
        << "перезапустите";
    QTest::newRow("a byte that does not take the write")
        << QStringList{"--stuck", "9=0"} << QStringList{"--verify"} << 1 << "failed" << 0
        << "различается в 1 байт";
}

void TestWriteLog::logRecordsTheOutcome() {
    QFETCH(QStringList, device);
    QFETCH(QStringList, options);
    QFETCH(int, code);
    QFETCH(QString, outcome);
    QFETCH(int, resent);
    QFETCH(QString, message);
    EmulatorProcess emulator(device, heldBefore(0));
    QVERIFY2(emulator.isReady(), qPrintable(emulator.errorString()));

    const CliRun run = runTool(QStringList{"write", path("source.cff"), "--port",
                                           emulator.portName(), "--log", path("log.jsonl")} +
                               options);

    QVERIFY2(run.code == code, run.err.constData());
    const QList<QJsonObject> lines = logLines(path("log.jsonl"));
    QCOMPARE(lines.size(), 1);
    const QJsonObject& line = lines.first();
    QCOMPARE(line["port"].toString(), emulator.portName());
    QCOMPARE(line["source"].toString(), path("source.cff"));
    QCOMPARE(line["sha256"].toString(), sha256Of(sourceImage()));
    QCOMPARE(line["outcome"].toString(), outcome);
    QCOMPARE(line["resent"].toInt(), resent);
    QVERIFY(line["ms"].isDouble());
    QVERIFY(line["backup"].isNull());
    QVERIFY(line["adapter"].isObject()); // a pseudo-terminal: every field null
    QCOMPARE(line["version"].toString(), QStringLiteral(PROGRAMMER_VERSION));
    QVERIFY(!line["station"].toString().isEmpty());
    QVERIFY(QDateTime::fromString(line["time"].toString(), Qt::ISODateWithMs).isValid());
    if (message.isEmpty())
        QVERIFY(line["message"].isNull());
    else
        QVERIFY2(line["message"].toString().contains(message),
                 qPrintable(line["message"].toString()));
}

// Two write processes at once, three devices each, one log and one backup folder: six whole
// lines, each with the source's SHA-256, and six backups that hold what each device held.
void TestWriteLog::twoProcessesShareOneLog() {
    constexpr int kPerProcess = 3;
    std::vector<std::unique_ptr<EmulatorProcess>> emulators;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int p = 0; p < 2; ++p) {
        QStringList arguments{"write",    path("source.cff"), "--log",  path("log.jsonl"),
                              "--backup", path("backups"),    "--quiet"};
        for (int k = 0; k < kPerProcess; ++k) {
            emulators.push_back(std::make_unique<EmulatorProcess>(
                QStringList{}, heldBefore(int(emulators.size()))));
            QVERIFY(emulators.back()->isReady());
            arguments << "--port" << emulators.back()->portName();
        }
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processes.back()->start(QStringLiteral(PROGRAMMER_CLI_PATH), arguments);
    }
    for (const auto& process : processes) {
        QVERIFY(process->waitForFinished(30'000));
        QCOMPARE(process->exitCode(), 0);
    }

    const QList<QJsonObject> lines = logLines(path("log.jsonl"));
    QCOMPARE(lines.size(), 2 * kPerProcess);
    for (int n = 0; n < int(emulators.size()); ++n) {
        const EmulatorProcess& emulator = *emulators[std::size_t(n)];
        QVERIFY(emulator.waitForMemory(sourceImage()));
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QJsonObject& o) {
            return o["port"].toString() == emulator.portName();
        });
        QVERIFY2(line != lines.end(), qPrintable(emulator.portName()));
        QCOMPARE((*line)["sha256"].toString(), sha256Of(sourceImage()));
        QCOMPARE((*line)["outcome"].toString(), QStringLiteral("written"));
        const QString backup = (*line)["backup"].toString();
        QVERIFY2(backup.startsWith(path("backups") + "/") && backup.endsWith(".cff"),
                 qPrintable(backup));
        QCOMPARE(readFile(backup), heldBefore(n));
    }
    QCOMPARE(QDir(path("backups")).entryList(QDir::Files).size(), 2 * kPerProcess);
}

// A device whose image cannot be read whole has no backup, so it is not written.
void TestWriteLog::failedBackupLeavesTheDeviceUnwritten() {
    EmulatorProcess emulator({"--read-count", "200"}, heldBefore(1));
    QVERIFY(emulator.isReady());

    const CliRun run = runTool({"write", path("source.cff"), "--port", emulator.portName(), "--log",
                                path("log.jsonl"), "--backup", path("backups")});

    QCOMPARE(run.code, 3);
    QVERIFY2(run.err.contains("резервная копия"), run.err.constData());
    // The step check of the port just opened, the read, and never "W".
    QCOMPARE(emulator.receivedBytes(), QByteArray("VVR"));
    QCOMPARE(QDir(path("backups")).entryList(QDir::Files), QStringList());
    const QList<QJsonObject> lines = logLines(path("log.jsonl"));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0]["outcome"].toString(), QStringLiteral("failed"));
    QVERIFY2(lines[0]["message"].toString().contains("резервная копия не прочитана"),
             qPrintable(lines[0]["message"].toString()));
}

// A port that does not open gets its line too: the log tells every device the command was
// given.
void TestWriteLog::portThatDoesNotOpenIsLogged() {
    EmulatorProcess emulator;
    QVERIFY(emulator.isReady());
    const QString missing = path("no-such-port");

    const CliRun run = runTool({"write", path("source.cff"), "--port", emulator.portName(),
                                "--port", missing, "--log", path("log.jsonl")});

    QCOMPARE(run.code, 3);
    const QList<QJsonObject> lines = logLines(path("log.jsonl"));
    QCOMPARE(lines.size(), 2);
    const QJsonObject& failed = lines[0]["port"].toString() == missing ? lines[0] : lines[1];
    QCOMPARE(failed["port"].toString(), missing);
    QCOMPARE(failed["outcome"].toString(), QStringLiteral("failed"));
    QCOMPARE(failed["message"].toString(), QStringLiteral("порт не открыт"));
}

// A log or a backup folder that cannot be used stops the command before any device; so does
// a log that is the configuration being written.
void TestWriteLog::unusableLogTouchesNoDevice() {
    EmulatorProcess emulator;
    QVERIFY(emulator.isReady());
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    QVERIFY(writeFile(path("file"), "x"));

    for (const QStringList& options :
         {QStringList{"--log", path("folder")}, QStringList{"--backup", path("file")},
          QStringList{"--log", path("source.cff")}}) {
        const CliRun run = runTool(
            QStringList{"write", path("source.cff"), "--port", emulator.portName()} + options);
        QCOMPARE(run.code, 2);
        QVERIFY(!run.err.isEmpty());
    }
    QCOMPARE(emulator.receivedBytes(), QByteArray());
    QCOMPARE(readFile(path("source.cff")), sourceImage()); // not a log of itself
}

// The disk of the log fills up in the middle of a device's line: the device is written,
// the tool says that its line was not kept, and nothing of that line stays behind. Once
// there is room again, the next device's line follows the earlier lines, and every line of
// the log reads back as JSON.
void TestWriteLog::fullDiskLeavesALogOfWholeLines() {
    const SmallFileSystem disk(path("disk"), 16 * 1024);
    if (!disk.isMounted())
        QSKIP("mounting a small file system needs root");
    // Earlier lines leave 200 bytes in the log's last block, less than a device's line.
    const QByteArray earlier = "{\"earlier\":\"" + QByteArray(4096 - 200 - 16, 'e') + "\"}\n";
    QVERIFY(writeFile(disk.path("log.jsonl"), earlier));
    QVERIFY(disk.fill("filler"));
    EmulatorProcess first({}, heldBefore(1)), second({}, heldBefore(2));
    QVERIFY(first.isReady() && second.isReady());

    const CliRun full = runTool(
        {"write", path("source.cff"), "--port", first.portName(), "--log", disk.path("log.jsonl")});
    QCOMPARE(full.code, 3);
    QVERIFY2(full.err.contains("запись оборвалась"), full.err.constData());
    QVERIFY(first.waitForMemory(sourceImage()));
    QCOMPARE(readFile(disk.path("log.jsonl")), earlier);

    QVERIFY(QFile::remove(disk.path("filler")));
    const CliRun freed = runTool({"write", path("source.cff"), "--port", second.portName(), "--log",
                                  disk.path("log.jsonl")});
    QVERIFY2(freed.code == 0, freed.err.constData());
    const QList<QJsonObject> lines = logLines(disk.path("log.jsonl"));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].contains("earlier"));
    QCOMPARE(lines[1]["port"].toString(), second.portName());
    QCOMPARE(lines[1]["outcome"].toString(), QStringLiteral("written"));
}

QTEST_GUILESS_MAIN(TestWriteLog)
#include "tst_write_log.moc"
