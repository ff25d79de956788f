// Device records on a real PostgreSQL server that the suite starts in a temporary folder
// (scripts/records-server.sh) and removes at the end: the station and `write` as the operator
// runs them, against links to emulators, with the server there, shared, crashed, refusing
// or unreachable.

#include "records/connection.h"
#include "records/record_store.h"
#include "records/schema.h"
#include "records/target.h"

#include "support/emulator_process.h"
#include "support/records_server.h"
#include "support/small_file_system.h"
#include "support/station_process.h"
#include "support/test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>

#include <csignal>

using namespace programmer;

namespace {

QByteArray sourceImage() {
    QByteArray bytes(256, '\0');
    for (int k = 0; k < 256; ++k)
        bytes[k] = char((k * 13 + 5) & 0xFF);
    return bytes;
}

QByteArray heldBefore(int n) {
    return QByteArray(256, char(0x30 + n));
}

QList<QJsonObject> jsonLines(const QByteArray& text) {
    QList<QJsonObject> objects;
    for (const QByteArray& line : text.split('\n'))
        if (!line.trimmed().isEmpty())
            objects << QJsonDocument::fromJson(line).object();
    return objects;
}

struct Run {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// programmer-cli as a process, with the environment given.
Run runCli(const QStringList& arguments,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PROGRAMMER_CLI_PATH), arguments);
    Run run;
    if (process.waitForFinished(60'000) && process.exitStatus() == QProcess::NormalExit)
        run.code = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The records whose adapters match `pattern`, newest first.
QList<QJsonObject> recordsOf(const QString& target, const QString& pattern) {
    const Run run = runCli({"records", target, "--json", "--adapter", pattern});
    return run.code == 0 ? jsonLines(run.out) : QList<QJsonObject>{};
}

// What a record says that does not depend on the run: the adapter, the image, the outcome
// and why, the resends, whether the clock was set and its drift read, the earlier image's
// hash, the operator and the batch.
QJsonObject lasting(QJsonObject record) {
    const bool clockSet = !record.value("clockSet").isNull();
    const bool drift = !record.value("clockDrift").isNull();
    for (const char* key :
         {"id", "time", "process", "port", "ms", "backup", "clockSet", "clockDrift"})
        record.remove(key);
    record["clockSet"] = clockSet;
    record["clockDrift"] = drift;
    return record;
}

} // namespace

class TestRecordsDatabase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void bothDatabasesKeepTheSameRecords();
    void twoStationsWriteToOneServer();
    void aServerThatCrashesLosesNothing();
    void aKilledStationLeavesItsSpoolToTheNext();
    void aFullDiskUnderTheSpool();
    void serverOrFileProblems_data();
    void serverOrFileProblems();
    void schemaOnTheServer_data();
    void schemaOnTheServer();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    bool plug(const QString& folder, const QString& name, const EmulatorProcess& emulator) {
        return QDir().mkpath(folder) &&
               QFile::link(emulator.portName(), QDir(folder).filePath(name));
    }
    // A station on `folder` with --records `target`; the log beside it.
    std::unique_ptr<StationProcess> station(const QString& folder, const QString& target,
                                            const QStringList& more = {}) {
        return std::make_unique<StationProcess>(
            PROGRAMMER_CLI_PATH,
            QStringList{path("source.cff"), "--watch", folder, "--records", target} + more);
    }

    std::unique_ptr<RecordsServer> m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRecordsDatabase::initTestCase() {
    m_server = std::make_unique<RecordsServer>();
    QVERIFY2(m_server->isReady(), qPrintable(m_server->errorString()));
    // The stations and commands of the suite find the password where libpq looks for it.
    qputenv("PGPASSFILE", m_server->passFile().toLocal8Bit());
}

void TestRecordsDatabase::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(path("source.cff"), sourceImage()));
}

// One station run on each database: two devices written (backed up, clock set) and one
// silent; each record matches its log line, and both databases list the same records and
// the same summary. The SQLite file and the spool are their owner's only.
void TestRecordsDatabase::bothDatabasesKeepTheSameRecords() {
    QMap<QString, QList<QJsonObject>> listed;
    QMap<QString, QByteArray> summaries;
    for (const QString& target : {path("line.sqlite"), m_server->url()}) {
        const bool server = target.startsWith("postgresql:");
        const QString watch = path(server ? "by-id-server" : "by-id-file");
        const QString log = path(server ? "server.jsonl" : "file.jsonl");
        EmulatorProcess first({}, heldBefore(1)), second({}, heldBefore(2)), silent({"--silent"});
        VERIFY_STARTED(first);
        VERIFY_STARTED(second);
        VERIFY_STARTED(silent);
        auto running = station(watch, target,
                               {"--log", log, "--backup", path("backups"), "--clock", "--operator",
                                "Петров", "--batch", "З-2026-17"});
        QVERIFY2(running->waitUntilWatching(), running->errors().constData());
        QVERIFY(plug(watch, "same-1", first) && plug(watch, "same-2", second) &&
                plug(watch, "same-3", silent));
        QVERIFY2(running->waitForLines(3), running->errors().constData());
        running->interrupt();
        QCOMPARE(running->waitForExit(), 3);

        const QList<QJsonObject> found = recordsOf(target, "same-*");
        const QList<QJsonObject> logged = jsonLines(readFile(log));
        QCOMPARE(found.size(), 3);
        QCOMPARE(logged.size(), 3);
        for (const QJsonObject& line : logged) {
            const auto it = std::find_if(found.begin(), found.end(), [&](const QJsonObject& r) {
                return r["port"] == line["port"];
            });
            QVERIFY2(it != found.end(), qPrintable(line["port"].toString()));
            QCOMPARE(QDateTime::fromString((*it)["time"].toString(), Qt::ISODateWithMs),
                     QDateTime::fromString(line["time"].toString(), Qt::ISODateWithMs));
            for (const char* key : {"sha256", "outcome", "message", "resent", "ms", "backup",
                                    "failure", "operator", "batch", "clockDrift"})
                QCOMPARE((*it)[key], line[key]);
        }
        QList<QJsonObject> kept;
        for (const QJsonObject& record : found)
            kept << lasting(record);
        std::sort(kept.begin(), kept.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a["adapter"]["link"].toString() < b["adapter"]["link"].toString();
        });
        listed[target] = kept;
        const Run summary = runCli({"records", target, "--summary", "--adapter", "same-*"});
        QCOMPARE(summary.code, 0);
        summaries[target] = summary.out;
        const QString local = server ? log + ".spool" : target;
        QCOMPARE(QFileInfo(local).permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
    const QList<QJsonObject> fromFile = listed.first();
    QCOMPARE(listed.last(), fromFile);
    QCOMPARE(fromFile[0]["outcome"].toString(), QStringLiteral("verified"));
    QCOMPARE(fromFile[0]["clockSet"], QJsonValue(true));
    QCOMPARE(fromFile[0]["clockDrift"], QJsonValue(true));
    QCOMPARE(fromFile[0]["operator"].toString(), QStringLiteral("Петров"));
    QCOMPARE(fromFile[2]["batch"].toString(), QStringLiteral("З-2026-17"));
    QCOMPARE(fromFile[2]["failure"].toString(), QStringLiteral("no-answer"));
    QVERIFY(!fromFile[0]["previousSha256"].isNull());
    QCOMPARE(fromFile[2]["outcome"].toString(), QStringLiteral("failed"));
    QCOMPARE(summaries.last(), summaries.first());
    QVERIFY2(summaries.first().contains("устройство не ответило (1)"),
             summaries.first().constData());
}

// Two stations on two computers' worth of adapters store all their records in one server at
// once, each record once.
void TestRecordsDatabase::twoStationsWriteToOneServer() {
    std::vector<std::unique_ptr<EmulatorProcess>> devices;
    std::vector<std::unique_ptr<StationProcess>> stations;
    for (int s = 0; s < 2; ++s) {
        const QString watch = path(QStringLiteral("by-id-%1").arg(s));
        stations.push_back(station(watch, m_server->url(),
                                   {"--log", path(QStringLiteral("line-%1.jsonl").arg(s))}));
        QVERIFY(stations.back()->waitUntilWatching());
    }
    for (int s = 0; s < 2; ++s)
        for (int d = 0; d < 3; ++d) {
            devices.push_back(std::make_unique<EmulatorProcess>());
            VERIFY_STARTED(*devices.back());
            QVERIFY(plug(path(QStringLiteral("by-id-%1").arg(s)),
                         QStringLiteral("two-%1-%2").arg(s).arg(d), *devices.back()));
        }
    for (auto& running : stations) {
        QVERIFY2(running->waitForLines(3), running->errors().constData());
        running->interrupt();
        QCOMPARE(running->waitForExit(), 0);
    }
    const QList<QJsonObject> found = recordsOf(m_server->url(), "two-*");
    QCOMPARE(found.size(), 6);
    std::set<QString> ids, adapters;
    std::set<qint64> processes;
    for (const QJsonObject& record : found) {
        ids.insert(record["id"].toString());
        adapters.insert(record["adapter"]["link"].toString());
        processes.insert(record["process"].toInteger());
        QCOMPARE(record["outcome"].toString(), QStringLiteral("verified"));
    }
    QCOMPARE(ids.size(), 6u);
    QCOMPARE(adapters.size(), 6u);
    QCOMPARE(processes.size(), 2u);
}

// The server stops hard in the middle of eight devices and comes back: the station goes on
// programming, says so once, and then every record is on the server once, in order; the
// spool is empty.
void TestRecordsDatabase::aServerThatCrashesLosesNothing() {
    const QString watch = path("by-id");
    const QString log = path("line.jsonl");
    auto running = station(watch, m_server->url(), {"--log", log});
    QVERIFY(running->waitUntilWatching());
    std::vector<std::unique_ptr<EmulatorProcess>> devices;
    for (int d = 1; d <= 8; ++d) {
        if (d == 4)
            QVERIFY(m_server->crash());
        devices.push_back(std::make_unique<EmulatorProcess>());
        VERIFY_STARTED(*devices.back());
        QVERIFY(plug(watch, QStringLiteral("crash-%1").arg(d), *devices.back()));
        QVERIFY2(running->waitForLines(d), running->errors().constData());
        QVERIFY2(running->lines().last().contains("записано и проверено"),
                 qPrintable(running->lines().last()));
    }
    QCOMPARE(running->errors().count("записи копятся"), 1);
    QVERIFY(m_server->resume());
    QVERIFY2(
        QTest::qWaitFor([&] { return recordsOf(m_server->url(), "crash-*").size() >= 8; }, 30'000),
        running->errors().constData());
    QVERIFY(QTest::qWaitFor([&] { return running->errors().contains("снова доступна"); }));
    running->interrupt();
    QCOMPARE(running->waitForExit(), 0);

    // In the order the server stored them: the order of the log.
    QStringList stored;
    for (const records::Record& record :
         records::RecordStore(records::parseTarget(m_server->url())).oldest(1'000'000))
        if (record.adapter.startsWith("crash-"))
            stored << record.adapter;
    QStringList logged;
    for (const QJsonObject& line : jsonLines(readFile(log)))
        logged << QFileInfo(line["port"].toString()).fileName();
    QCOMPARE(stored, logged);
    QCOMPARE(stored.size(), 8);
    QCOMPARE(records::RecordStore(records::parseTarget(log + ".spool")).count(), 0);
}

// A station killed outright while its server is away has every device it called done in its
// spool; the next station on the same log delivers them.
void TestRecordsDatabase::aKilledStationLeavesItsSpoolToTheNext() {
    const QString log = path("line.jsonl");
    QVERIFY(m_server->crash());
    EmulatorProcess first, second;
    VERIFY_STARTED(first);
    VERIFY_STARTED(second);
    {
        const QString watch = path("by-id");
        auto running = station(watch, m_server->url(), {"--log", log});
        QVERIFY(running->waitUntilWatching());
        QVERIFY(plug(watch, "killed-1", first) && plug(watch, "killed-2", second));
        QVERIFY2(running->waitForLines(2), running->errors().constData());
        ::kill(pid_t(running->processId()), SIGKILL);
        QCOMPARE(running->waitForExit(), -1);
    }
    QCOMPARE(records::RecordStore(records::parseTarget(log + ".spool")).count(), 2);
    QVERIFY(m_server->resume());
    auto next = station(path("next-by-id"), m_server->url(), {"--log", log});
    QVERIFY(next->waitUntilWatching());
    QVERIFY2(
        QTest::qWaitFor([&] { return recordsOf(m_server->url(), "killed-*").size() == 2; }, 20'000),
        next->errors().constData());
    next->interrupt();
    QCOMPARE(next->waitForExit(), 0);
    QCOMPARE(records::RecordStore(records::parseTarget(log + ".spool")).count(), 0);
}

// A spool whose disk is full cannot take a device's record: the device is not called done;
// once there is room again the next one is, and its record waits in the spool.
void TestRecordsDatabase::aFullDiskUnderTheSpool() {
    SmallFileSystem small(path("small"), 256 * 1024);
    if (!small.isMounted())
        QSKIP("mounting a small file system needs root");
    const QString watch = path("by-id");
    const QString nowhere = QStringLiteral("postgresql://station@127.0.0.1:1/records");
    auto running = station(watch, nowhere, {"--log", small.path("line.jsonl")});
    QVERIFY2(running->waitUntilWatching(), running->errors().constData());
    QVERIFY(small.fill("filler"));
    EmulatorProcess first, second;
    VERIFY_STARTED(first);
    VERIFY_STARTED(second);
    QVERIFY(plug(watch, "full-1", first));
    QVERIFY2(running->waitForLines(1), running->errors().constData());
    QVERIFY2(running->lines().at(0).contains("сбой") &&
                 running->lines().at(0).contains("базу записей не попало"),
             qPrintable(running->lines().at(0)));
    QVERIFY(QFile::remove(small.path("filler")));
    QVERIFY(plug(watch, "full-2", second));
    QVERIFY2(running->waitForLines(2), running->errors().constData());
    QVERIFY2(running->lines().at(1).startsWith("full-2: записано и проверено"),
             qPrintable(running->lines().at(1)));
    running->interrupt();
    QCOMPARE(running->waitForExit(), 3);
    const QList<records::Record> spooled =
        records::RecordStore(records::parseTarget(small.path("line.jsonl.spool"))).oldest(10);
    QCOMPARE(spooled.size(), 1);
    QCOMPARE(spooled[0].adapter, QStringLiteral("full-2"));
}

void TestRecordsDatabase::serverOrFileProblems_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("code");        // of `write --records`
    QTest::addColumn<QString>("message"); // on stderr
    // The server cannot be reached: the device is written, its record spooled.
    QTest::newRow("wrong password") << "password" << 0 << "password authentication failed";
    QTest::newRow("connection refused") << "refused" << 0 << "Connection refused";
    // What cannot take records stops the command before the device is touched.
    QTest::newRow("password on the command line")
        << "url-password" << 2 << "пароль в командной строке не принимается";
    QTest::newRow("corrupt SQLite file") << "corrupt" << 2 << "не база SQLite";
    QTest::newRow("a folder for a file") << "folder" << 2 << "не обычный файл";
}

void TestRecordsDatabase::serverOrFileProblems() {
    QFETCH(QString, problem);
    QFETCH(int, code);
    QFETCH(QString, message);
    const QByteArray secret = "Wr0ngPassw0rd";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString target = m_server->url();
    const QUrl url(target);
    if (problem == "password") {
        QVERIFY(writeFile(path("pgpass"),
                          QStringLiteral("127.0.0.1:%1:records:station:").arg(url.port()).toUtf8() +
                              secret + '\n'));
        QFile::setPermissions(path("pgpass"), QFile::ReadOwner | QFile::WriteOwner);
        env.insert("PGPASSFILE", path("pgpass"));
    } else if (problem == "refused") {
        target = QStringLiteral("postgresql://station@127.0.0.1:1/records");
    } else if (problem == "url-password") {
        target = QStringLiteral("postgresql://station:%1@127.0.0.1:%2/records")
                     .arg(QString::fromLatin1(secret))
                     .arg(url.port());
    } else if (problem == "corrupt") {
        target = path("records.sqlite");
        QVERIFY(writeFile(target, QByteArray(1000, '\x42')));
    } else if (problem == "folder") {
        target = path("records.sqlite");
        QVERIFY(QDir().mkpath(target));
    }
    const QByteArray before = QFileInfo(target).isFile() ? readFile(target) : QByteArray();
    EmulatorProcess device({}, heldBefore(5));
    VERIFY_STARTED(device);
    const Run run = runCli({"write", path("source.cff"), "--port", device.portName(), "--records",
                            target, "--log", path("line.jsonl"), "--quiet"},
                           env);
    QCOMPARE(run.code, code);
    QCOMPARE(run.err.count(message.toUtf8()), 1);
    QVERIFY(!run.err.contains(secret) && !run.out.contains(secret));
    QVERIFY(!run.err.contains(m_server->password()));
    if (code == 0) {
        QVERIFY(device.waitForMemory(sourceImage()));
        QCOMPARE(records::RecordStore(records::parseTarget(path("line.jsonl.spool"))).count(), 1);
    } else {
        QCOMPARE(device.memory(), QByteArray());
        QCOMPARE(QFileInfo(target).isFile() ? readFile(target) : QByteArray(), before);
    }
}

void TestRecordsDatabase::schemaOnTheServer_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("code");         // of `records`
    QTest::addColumn<int>("versionAfter"); // what the server holds then
    QTest::newRow("one version older: upgraded")
        << records::kSchemaVersion - 1 << 0 << records::kSchemaVersion;
    QTest::newRow("one version newer: refused, left as it is")
        << records::kSchemaVersion + 1 << 2 << records::kSchemaVersion + 1;
}

// The server's tables at another version, each in a PostgreSQL schema of its own (the URL
// names it): an older one is upgraded in place with its records kept, a newer one refused.
void TestRecordsDatabase::schemaOnTheServer() {
    QFETCH(int, version);
    QFETCH(int, code);
    QFETCH(int, versionAfter);
    const QString schema = QStringLiteral("at_version_%1").arg(version);
    const QString target = m_server->url() + QStringLiteral("?options=-csearch_path%3D") + schema;
    {
        records::Connection admin(records::parseTarget(m_server->url()));
        admin.run(QStringLiteral("CREATE SCHEMA ") + schema);
        records::Connection connection(records::parseTarget(target));
        records::prepareSchema(connection, std::min(version, records::kSchemaVersion - 1));
        connection.run("INSERT INTO device_records (id, time_utc, host, adapter, outcome) "
                       "VALUES (?, ?, ?, ?, ?)",
                       {"old", "2026-01-01T00:00:00.000Z", "line-0", "old-1", "verified"});
        if (version > records::kSchemaVersion)
            connection.run("UPDATE programmer_schema SET version = ?", {version});
    }
    const Run run = runCli({"records", target, "--json"});
    QCOMPARE(run.code, code);
    if (code == 0)
        QCOMPARE(jsonLines(run.out).value(0)["adapter"].toObject()["link"].toString(),
                 QStringLiteral("old-1"));
    else
        QVERIFY2(run.err.contains("новее этой программы"), run.err.constData());
    records::Connection check(records::parseTarget(target));
    QSqlQuery held = check.run(QStringLiteral("SELECT version FROM programmer_schema"));
    QVERIFY(held.next());
    QCOMPARE(held.value(0).toInt(), versionAfter);
}

QTEST_GUILESS_MAIN(TestRecordsDatabase)
#include "tst_records_database.moc"
