// The pieces of the device log and the backups, in the process alone: the line's shape,
// whole lines from many writers at once, backup names, the adapter behind a link, a plug-in
// told from the next, and a watched folder that is made only after the watch began.

#include "adapter.h"
#include "backup.h"
#include "device_log.h"
#include "folder_watch.h"
#include "record_json.h"
#include "station.h"

#include "support/file_size_limit.h"
#include "support/scratch_folder.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimeZone>

#include <memory>
#include <vector>

using namespace programmer;
using namespace programmer::cli;

namespace {

const QStringList kKeys{"id",      "time",    "station",  "process", "adapter",
                        "port",    "source",  "sha256",   "outcome", "message",
                        "resent",  "ms",      "clockSet", "backup",  "previousSha256",
                        "version", "failure", "operator", "batch",   "clockDrift"};

DeviceRecord sampleRecord() {
    DeviceRecord record;
    record.time = QDateTime(QDate(2026, 12, 17), QTime(9, 5, 3, 42), QTimeZone(3 * 3600));
    record.port = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0");
    record.adapter = link::PortInfo{
        "ttyUSB0", "/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A50285BI", 0x0403, 0x6001};
    record.source = QStringLiteral("/srv/line/site \"A\".cff");
    record.sha256 = QString(64, QLatin1Char('a'));
    record.outcome = QStringLiteral("failed");
    record.message = QStringLiteral("Порт /dev/ttyUSB0: устройство отключено\nдалее");
    record.resent = 2;
    record.ms = 812;
    record.version = QStringLiteral("1.1.0");
    record.host = QStringLiteral("line-3");
    return record;
}

// The keys of a JSON object's text, in the order they stand.
QStringList keysInOrder(const QByteArray& line) {
    QStringList keys;
    int depth = 0;
    bool inString = false;
    QString current;
    for (qsizetype k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (inString) {
            if (c == '\\')
                ++k;
            else if (c == '"')
                inString = false;
            else
                current += QLatin1Char(c);
            continue;
        }
        if (c == '"') {
            inString = true;
            current.clear();
        } else if (c == ':' && depth == 1) {
            keys << current;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        }
    }
    return keys;
}

} // namespace

class TestDeviceLog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void lineHasEveryKeyInOrder();
    void unknownFieldsAreNull();
    void timeCarriesItsZone_data();
    void timeCarriesItsZone();
    void manyWritersLeaveWholeLines();
    void appendKeepsWhatWasThere();
    void appendThatMeetsALimitSaysWhy();
    void appendAfterAPieceStartsItsOwnLine();
    void logThatCannotBeOpenedIsRefused_data();
    void logThatCannotBeOpenedIsRefused();
    void backupNameTellsTimeAndAdapter_data();
    void backupNameTellsTimeAndAdapter();
    void backupNeverReplacesAFile();
    void backupFolderMustBeAFolder();
    void adapterIsFoundThroughTheLink();
    void plugInIsToldFromTheNext();
    void watchTakesUpAFolderMadeLater();

private:
    QString path(const QString& name) const { return m_dir.path(name); }
    ScratchFolder m_dir;
};

void TestDeviceLog::init() {
    QVERIFY(m_dir.renew());
}

void TestDeviceLog::lineHasEveryKeyInOrder() {
    const QByteArray line = recordLine(sampleRecord());
    QVERIFY(line.endsWith('\n'));
    QCOMPARE(line.count('\n'), 1); // the message's line break is escaped
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(line, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(keysInOrder(line.trimmed()), kKeys);
    QCOMPARE(object["time"].toString(), QStringLiteral("2026-12-17T09:05:03.042+03:00"));
    QCOMPARE(object["source"].toString(), sampleRecord().source);
    QCOMPARE(object["message"].toString(), sampleRecord().message);
    QCOMPARE(object["resent"].toInt(), 2);
    QCOMPARE(object["ms"].toInt(), 812);
    const QJsonObject adapter = object["adapter"].toObject();
    QCOMPARE(keysInOrder(QJsonDocument(adapter).toJson(QJsonDocument::Compact)).size(), 6);
    QVERIFY(line.contains(R"("description":"FT232R USB UART","manufacturer":"FTDI",)"
                          R"("serialNumber":"A50285BI","vendorId":"0403","productId":"6001"})"));
}

// A pseudo-terminal has no adapter; a device that did not fail has no message, one written
// without --backup no backup.
void TestDeviceLog::unknownFieldsAreNull() {
    DeviceRecord record = sampleRecord();
    record.adapter.reset();
    record.message.clear();
    record.outcome = QStringLiteral("written");
    const QByteArray line = recordLine(record);
    QVERIFY2(line.contains(R"("adapter":{"link":null,"description":null,"manufacturer":null,)"
                           R"("serialNumber":null,"vendorId":null,"productId":null})"),
             line.constData());
    QVERIFY(line.contains(R"("message":null)"));
    QVERIFY(line.contains(R"("backup":null)"));
    QCOMPARE(keysInOrder(line.trimmed()), kKeys);
}

void TestDeviceLog::timeCarriesItsZone_data() {
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("text");
    const QDate day(2026, 3, 1);
    const QTime at(8, 0, 0, 5);
    QTest::newRow("east") << QDateTime(day, at, QTimeZone(3 * 3600))
                          << "2026-03-01T08:00:00.005+03:00";
    QTest::newRow("west") << QDateTime(day, at, QTimeZone(-(5 * 3600 + 1800)))
                          << "2026-03-01T08:00:00.005-05:30";
    QTest::newRow("UTC") << QDateTime(day, at, QTimeZone::utc()) << "2026-03-01T08:00:00.005+00:00";
}

void TestDeviceLog::timeCarriesItsZone() {
    QFETCH(QDateTime, time);
    QFETCH(QString, text);
    QCOMPARE(recordTime(time), text);
}

// Threads appending long lines at once: every line comes out whole, none lost.
void TestDeviceLog::manyWritersLeaveWholeLines() {
    constexpr int kWriters = 8;
    constexpr int kLines = 150;
    DeviceLog log;
    QCOMPARE(log.open(path("log.jsonl")), QString());
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back(QThread::create([&log, w] {
            DeviceRecord record = sampleRecord();
            record.port = QStringLiteral("writer-%1-").arg(w) + QString(3000, QLatin1Char('x'));
            for (int k = 0; k < kLines; ++k) {
                record.resent = k;
                if (!log.append(recordLine(record)).isEmpty())
                    return;
            }
        }));
        threads.back()->start();
    }
    for (const auto& thread : threads)
        QVERIFY(thread->wait(30'000));

    const QList<QByteArray> lines = readFile(path("log.jsonl")).split('\n');
    QCOMPARE(lines.size(), kWriters * kLines + 1);
    QVERIFY(lines.last().isEmpty());
    std::vector<int> next(kWriters, 0);
    for (qsizetype k = 0; k + 1 < lines.size(); ++k) {
        const QJsonObject object = QJsonDocument::fromJson(lines[k]).object();
        QVERIFY2(!object.isEmpty(), lines[k].left(80).constData());
        const int writer = object["port"].toString().section('-', 1, 1).toInt();
        QCOMPARE(object["resent"].toInt(), next[std::size_t(writer)]++); // each in its order
    }
}

void TestDeviceLog::appendKeepsWhatWasThere() {
    QVERIFY(writeFile(path("log.jsonl"), "{\"earlier\":true}\n"));
    DeviceLog log;
    QCOMPARE(log.open(path("log.jsonl")), QString());
    QCOMPARE(log.append(recordLine(sampleRecord())), QString());
    const QByteArray text = readFile(path("log.jsonl"));
    QVERIFY(text.startsWith("{\"earlier\":true}\n{\"id\":"));
}

// A size limit hit in the middle of a line and then at its start: each failure says why in
// Russian, and the file is left as it was before, so the next line starts on its own.
void TestDeviceLog::appendThatMeetsALimitSaysWhy() {
    const QByteArray earlier = "{\"earlier\":true}\n";
    QVERIFY(writeFile(path("log.jsonl"), earlier));
    DeviceLog log;
    QCOMPARE(log.open(path("log.jsonl")), QString());
    {
        const FileSizeLimit limit(earlier.size() + 100);
        QCOMPARE(log.append(recordLine(sampleRecord())),
                 QStringLiteral("журнал «%1»: запись оборвалась").arg(path("log.jsonl")));
    }
    QCOMPARE(readFile(path("log.jsonl")), earlier);
    {
        const FileSizeLimit limit(earlier.size());
        QCOMPARE(
            log.append(recordLine(sampleRecord())),
            QStringLiteral("журнал «%1»: превышен допустимый размер файла").arg(path("log.jsonl")));
    }
    QCOMPARE(readFile(path("log.jsonl")), earlier);
    QCOMPARE(log.append(recordLine(sampleRecord())), QString());
    QCOMPARE(readFile(path("log.jsonl")), earlier + recordLine(sampleRecord()));
}

// A piece of a line that another writer left without its end (it died in the middle): the
// next line starts on a line of its own.
void TestDeviceLog::appendAfterAPieceStartsItsOwnLine() {
    QVERIFY(writeFile(path("log.jsonl"), "{\"earlier\":true}\n{\"cut\":"));
    DeviceLog log;
    QCOMPARE(log.open(path("log.jsonl")), QString());
    QCOMPARE(log.append(recordLine(sampleRecord())), QString());
    const QList<QByteArray> lines = readFile(path("log.jsonl")).split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[1], QByteArray("{\"cut\":"));
    QCOMPARE(lines[2] + '\n', recordLine(sampleRecord()));
}

void TestDeviceLog::logThatCannotBeOpenedIsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("in a missing folder") << "missing/log.jsonl";
}

void TestDeviceLog::logThatCannotBeOpenedIsRefused() {
    QFETCH(QString, name);
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    DeviceLog log;
    const QString error = log.open(path(name));
    QVERIFY2(error.contains(path(name)), qPrintable(error));
    QVERIFY(!log.isOpen());
}

void TestDeviceLog::backupNameTellsTimeAndAdapter_data() {
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("name");
    QTest::newRow("serial number") << "A50285BI"
                                   << "/dev/ttyUSB0"
                                   << "20261217-090503.042_A50285BI.cff";
    QTest::newRow("no serial: the port") << ""
                                         << "/dev/ttyUSB1"
                                         << "20261217-090503.042_ttyUSB1.cff";
    QTest::newRow("pseudo-terminal") << ""
                                     << "/dev/pts/7"
                                     << "20261217-090503.042_pts-7.cff";
    QTest::newRow("link") << "  "
                          << "/tmp/w/emu 1"
                          << "20261217-090503.042_emu_1.cff";
    QTest::newRow("odd serial") << "../a/b c"
                                << "/dev/ttyUSB0"
                                << "20261217-090503.042_.._a_b_c.cff";
}

void TestDeviceLog::backupNameTellsTimeAndAdapter() {
    QFETCH(QString, serial);
    QFETCH(QString, port);
    QFETCH(QString, name);
    QCOMPARE(backupName(QDateTime(QDate(2026, 12, 17), QTime(9, 5, 3, 42)), serial, port), name);
}

void TestDeviceLog::backupNeverReplacesAFile() {
    image::Image first{}, second{};
    first.fill(0x11);
    second.fill(0x22);
    const BackupFile a = saveBackup(m_dir->path(), "same.cff", first);
    const BackupFile b = saveBackup(m_dir->path(), "same.cff", second);
    QCOMPARE(a.error, QString());
    QCOMPARE(b.error, QString());
    QCOMPARE(a.path, path("same.cff"));
    QCOMPARE(b.path, path("same-2.cff"));
    QCOMPARE(readFile(a.path), QByteArray(256, char(0x11)));
    QCOMPARE(readFile(b.path), QByteArray(256, char(0x22)));
}

void TestDeviceLog::backupFolderMustBeAFolder() {
    QCOMPARE(prepareBackupFolder(path("new/deeper")), QString());
    QVERIFY(QFileInfo(path("new/deeper")).isDir());
    QVERIFY(writeFile(path("file"), "x"));
    QVERIFY(!prepareBackupFolder(path("file")).isEmpty());
}

// /dev/serial/by-id holds links to the device nodes; the system lists the nodes.
void TestDeviceLog::adapterIsFoundThroughTheLink() {
    QVERIFY(writeFile(path("ttyUSB3"), {}));
    QVERIFY(QFile::link(path("ttyUSB3"), path("usb-FTDI_A50285BI-if00-port0")));
    const QList<link::PortInfo> ports{
        {"ttyUSB0", path("ttyUSB0"), "other", "", "B1", 0x1a86, 0x7523},
        {"ttyUSB3", path("ttyUSB3"), "FT232R USB UART", "FTDI", "A50285BI", 0x0403, 0x6001}};
    const auto adapter = adapterOf(path("usb-FTDI_A50285BI-if00-port0"), ports);
    QVERIFY(adapter);
    QCOMPARE(adapter->serialNumber, QStringLiteral("A50285BI"));
    QVERIFY(adapterOf(path("ttyUSB3"), ports));
    QVERIFY(!adapterOf(path("ttyUSB3"), {}));
    QVERIFY(!adapterOf(path("gone"), ports));
}

// A link made anew (the adapter unplugged and plugged back) is another plug-in even when it
// leads to the same node; a link that leads nowhere is no plug-in at all.
void TestDeviceLog::plugInIsToldFromTheNext() {
    QVERIFY(writeFile(path("node"), {}));
    QVERIFY(QFile::link(path("node"), path("adapter")));
    const Station::Plug first = Station::plugAt(path("adapter"));
    QCOMPARE(first.node, path("node"));
    QVERIFY(first == Station::plugAt(path("adapter")));
    QVERIFY(QFile::remove(path("adapter")));
    QVERIFY(writeFile(path("spacer"), {})); // the freed inode is not handed out again at once
    QVERIFY(QFile::link(path("node"), path("adapter")));
    QVERIFY(!(first == Station::plugAt(path("adapter"))));
    QVERIFY(QFile::link(path("missing"), path("dangling")));
    QVERIFY(Station::plugAt(path("dangling")).node.isEmpty());
}

// udev makes /dev/serial/by-id with the first adapter and removes it with the last: the
// watch waits for a missing folder and follows it when it goes and comes back.
void TestDeviceLog::watchTakesUpAFolderMadeLater() {
    const QString folder = path("serial/by-id");
    int calls = 0;
    FolderWatch watch(folder, [&] { ++calls; });
    watch.start();
    QCOMPARE(calls, 1);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QTest::qWaitFor([&] { return calls >= 2; }, 5000));
    calls = 0;
    QVERIFY(writeFile(folder + "/first", {}));
    QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 5000));
    QVERIFY(QDir(path("serial")).removeRecursively());
    QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 5000));
    QVERIFY(QDir().mkpath(folder));
    calls = 0;
    QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 5000)); // the folder came back
    calls = 0;
    QVERIFY(writeFile(folder + "/second", {}));
    QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 5000)); // and is watched again
}

QTEST_GUILESS_MAIN(TestDeviceLog)
#include "tst_device_log.moc"
