// The records' database on an SQLite file, in-process: what is stored comes back whole, the
// filters and forms of `programmer-cli records`, the schema's upgrade and refusals, and the
// --records targets.

#include "cli_runner.h"

#include "records/connection.h"
#include "records/record_store.h"
#include "records/records_error.h"
#include "records/schema.h"
#include "records/summary.h"
#include "records/target.h"

#include "support/test_files.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace programmer;
using programmer::cli::runTool;

namespace {

// Builds a record from the values the tests vary and fixes the rest. The image hash hangs on the
// first letter of `id`: "b3" and "b6" get 64 letters b, the others "ab12" and 60 zeros. The
// `--sha` row of `filters_data` relies on this split, so renaming an id in `kRecords` can change
// what that row finds.
records::Record record(const QString& id, const QString& utc, const QString& host,
                       const QString& adapter, const QString& outcome,
                       const QString& message = {}) {
    records::Record r;
    r.id = id;
    r.time = QDateTime::fromString(utc, Qt::ISODateWithMs);
    r.host = host;
    // The spreadsheet check in `formsOfTheList` expects this number in its row.
    r.process = 4242;
    r.adapter = adapter;
    r.port = QStringLiteral("/dev/serial/by-id/") + adapter;
    r.source = QStringLiteral("/srv/site.cff");
    r.sha256 = id.startsWith(QLatin1Char('b')) ? QString(64, QLatin1Char('b'))
                                               : QStringLiteral("ab12") + QString(60, '0');
    r.outcome = outcome;
    r.message = message;
    r.ms = 900;
    r.version = QStringLiteral("1.1.0");
    return r;
}

// Six records on three days, two stations and three adapters, newest last.
const QList<records::Record> kRecords{
    record("a1", "2026-03-01T12:00:00.000Z", "line-1", "usb-FTDI_A1-if00", "verified"),
    record("a2", "2026-03-01T12:05:00.000Z", "line-2", "usb-FTDI_B2-if00", "failed",
           "устройство не ответило"),
    record("b3", "2026-03-05T08:00:00.000Z", "line-1", "usb-FTDI_A1-if00", "written"),
    record("a4", "2026-03-05T09:00:00.000Z", "line-2", "usb-CH340_C3", "failed",
           "устройство не ответило"),
    record("a5", "2026-03-05T09:30:00.000Z", "line-2", "usb-CH340_C3", "failed",
           "эхо не совпало, \"байт 7\""),
    record("b6", "2026-03-09T10:00:00.000Z", "line-1", "usb-FTDI_B2-if00", "verified"),
};

// Keeps the order of the output, so comparing the result checks the sorting as well as the
// selection. The empty piece after the last newline is skipped.
QStringList idsOf(const QByteArray& jsonLines) {
    QStringList ids;
    for (const QByteArray& line : jsonLines.split('\n'))
        if (!line.isEmpty())
            ids << QJsonDocument::fromJson(line).object()["id"].toString();
    return ids;
}

// The paths given here carry no URL scheme, so `parseTarget` takes them as files; the "file" row
// of `targets_data` shows the same.
records::Target fileTarget(const QString& path) {
    return records::parseTarget(path);
}

} // namespace

// Qt Test runs the private slots as tests, apart from `init`, which it calls before each test and
// each data row, and the `_data` slots, which fill the table for the test of the same name. The
// tests share no database: what one stores is gone with its folder.
class TestRecordsStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void aRecordComesBackWholeAndOnce();
    void filters_data();
    void filters();
    void firstPassYield();
    void failuresCountedByKind_data();
    void failuresCountedByKind();
    void formsOfTheList();
    void theTableNeverDrivesTheTerminal();
    void schemaStates_data();
    void schemaStates();
    void targets_data();
    void targets();

private:
    // Valid once `init` has run, since `m_dir` is null until then.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRecordsStore::init() {
    // Replacing the pointer destroys the folder of the previous test or row with its files, so
    // every row can use the name records.sqlite and start without a database.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Every field, the earlier image's bytes too; a record delivered twice is stored once; the
// file is its owner's only.
void TestRecordsStore::aRecordComesBackWholeAndOnce() {
    records::Record full = kRecords[0];
    full.resent = 3;
    full.clockSet = QDateTime::fromString("2026-03-01T12:00:01.000Z", Qt::ISODateWithMs);
    full.backup = QStringLiteral("/srv/backups/20260301-120000.000_A1.cff");
    full.previousImage = QByteArray(256, '\x5a');
    // A zero as the first byte shows that the image is stored by its length: handled as a C
    // string, it would come back empty.
    full.previousImage[0] = '\0';
    full.previousSha256 = QString(64, QLatin1Char('c'));
    records::RecordStore store(fileTarget(path("records.sqlite")));
    store.add({full});
    // The second delivery mixes the record already stored with a new one. The repeated id must
    // neither add a row nor make the whole batch fail, or the new record would be lost with it.
    store.add({full, kRecords[1]});
    const QList<records::Record> found = store.find({});
    QCOMPARE(found.size(), 2);
    // Newest first puts a2 of 12:05 at index 0 and this record of 12:00 at index 1.
    QCOMPARE(found[1], full);
    // Qt reports the rights of the file's owner and those of the current user separately. The
    // suite's user owns the file, so mode 0600 shows as these four flags.
    QCOMPARE(QFileInfo(path("records.sqlite")).permissions(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

void TestRecordsStore::filters_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("all, newest first")
        << QStringList{} << QStringList{"b6", "a5", "a4", "b3", "a2", "a1"};
    // A date alone is local: these days lie far enough apart for any time zone.
    QTest::newRow("since a day") << QStringList{"--since", "2026-03-03"}
                                 << QStringList{"b6", "a5", "a4", "b3"};
    // Both bounds are inclusive: a4 lies exactly on 09:00 and a5 exactly on 09:30, while b3 of
    // 08:00 falls outside. The second bound has a space in place of the "T", which is accepted
    // too.
    QTest::newRow("since and until, UTC")
        << QStringList{"--since", "2026-03-05T09:00:00Z", "--until", "2026-03-05 09:30:00Z"}
        << QStringList{"a5", "a4"};
    // A bare date as the upper bound reaches to the end of that day. Read as the first moment of 1
    // March UTC, it would lose a1 and a2, stored at 12:00 and 12:05.
    QTest::newRow("until a day, whole")
        << QStringList{"--until", "2026-03-01"} << QStringList{"a2", "a1"};
    QTest::newRow("station") << QStringList{"--station", "line-1"} << QStringList{"b6", "b3", "a1"};
    QTest::newRow("adapter by its whole name")
        << QStringList{"--adapter", "usb-CH340_C3"} << QStringList{"a5", "a4"};
    // The pattern must cover the whole name, hence a "*" at both ends; it fits usb-FTDI_A1-if00,
    // the adapter of a1 and b3.
    QTest::newRow("adapter by a pattern")
        << QStringList{"--adapter", "*_A1-*"} << QStringList{"b3", "a1"};
    // A "?" stands for one character, here the "-" and the "_" of usb-CH340_C3.
    QTest::newRow("adapter: _ is no wildcard")
        << QStringList{"--adapter", "usb?CH340?C3"} << QStringList{"a5", "a4"};
    // SQLite's LIKE ignores the case of ASCII letters by default, so a plain LIKE would find a5
    // and a4 here.
    QTest::newRow("adapter: case counts")
        << QStringList{"--adapter", "USB-ch340_c3"} << QStringList{};
    // Hashes are stored in lower case here, so the prefix has to match regardless of case. The
    // records b3 and b6 have the other hash and stay out.
    QTest::newRow("sha by its beginning, any case")
        << QStringList{"--sha", "AB12"} << QStringList{"a5", "a4", "a2", "a1"};
    QTest::newRow("failed") << QStringList{"--failed"} << QStringList{"a5", "a4", "a2"};
    // The options narrow each other: a2 failed on line-2 as well, but on 1 March, so the date
    // drops it.
    QTest::newRow("failed on a station since a day")
        << QStringList{"--failed", "--station", "line-2", "--since", "2026-03-03"}
        << QStringList{"a5", "a4"};
}

void TestRecordsStore::filters() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, ids);
    // The store is a temporary that is gone at the end of this statement, before the command opens
    // the same file by itself.
    records::RecordStore(fileTarget(path("records.sqlite"))).add(kRecords);
    const cli::CliRun run =
        runTool(QStringList{"records", path("records.sqlite"), "--json"} + options);
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QByteArray());
    // Joined into one string, a mismatch prints both lists whole rather than the first differing
    // element.
    QCOMPARE(idsOf(run.out).join(" "), ids.join(" "));
}

// A device counts once a day; it is right the first time when its earliest attempt of the
// day succeeded, whatever came after, and in whatever order the records come.
void TestRecordsStore::firstPassYield() {
    // A failed at 10:10 and was verified at 10:40: not right the first time. B was verified at its
    // one attempt. C was written at 10:30 and failed at 10:50: still right the first time. The
    // last record has an empty adapter and failed. The list runs newest first, so the earliest
    // attempt has to be found by its time, not by its place.
    const QList<records::Record> day{
        record("c6", "2026-03-07T10:50:00.000Z", "line-1", "usb-C", "failed", "эхо"),
        record("a5", "2026-03-07T10:40:00.000Z", "line-1", "usb-A", "verified"),
        record("c4", "2026-03-07T10:30:00.000Z", "line-1", "usb-C", "written"),
        record("b3", "2026-03-07T10:20:00.000Z", "line-1", "usb-B", "verified"),
        record("a2", "2026-03-07T10:10:00.000Z", "line-1", "usb-A", "failed", "эхо"),
        record("d1", "2026-03-07T10:00:00.000Z", "line-1", "", "failed", "эхо"),
    };
    const QList<records::DaySummary> days = records::summarize(day);
    QCOMPARE(days.size(), 1);
    QCOMPARE(days[0].devices, 4);   // A, B, C, and the one known by its port alone
    QCOMPARE(days[0].firstPass, 2); // B and C
    // Attempts are counted here, not devices: 1 written, 2 verified and 3 failed.
    QCOMPARE(days[0].written + days[0].verified + days[0].failed, 6);
}

// One fault on several adapters is one kind of failure, whatever port it names.
void TestRecordsStore::failuresCountedByKind_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("kind");
    // The whole "Порт …:" lead goes, because it says where and not what.
    QTest::newRow("a port gone") << "Порт /dev/ttyUSB3: устройство отключено"
                                 << "устройство отключено";
    // What follows the link's name stays as it is, with its capital letter, its numbers and its
    // full stop.
    QTest::newRow("a link's name first")
        << "/dev/serial/by-id/usb-FTDI_A1-if00-port0: Устройство не ответило на байт 7 из 256."
        << "Устройство не ответило на байт 7 из 256.";
    // Here the port stands inside the phrase, so its name alone is cut out and the words on both
    // sides are kept, with the system's error after the colon.
    QTest::newRow("a port's error") << "Ошибка порта /dev/ttyACM0: Input/output error"
                                    << "Ошибка порта: Input/output error";
    // A Windows port is a bare name without a slash, so looking for /dev/ paths would miss it.
    QTest::newRow("Windows") << "Порт COM5: устройство отключено"
                             << "устройство отключено";
    QTest::newRow("no port") << "эхо не совпало"
                             << "эхо не совпало";
}

void TestRecordsStore::failuresCountedByKind() {
    QFETCH(QString, message);
    QFETCH(QString, kind);
    QCOMPARE(records::failureKind(message), kind);
    // Two adapters unplugged on one day: one kind, counted twice.
    QList<records::Record> unplugged;
    // The adapter's name serves as the id too, which keeps the two records distinct.
    for (const char* adapter : {"usb-FTDI_A1-if00", "usb-FTDI_B2-if00"}) {
        records::Record r =
            record(adapter, "2026-03-07T10:00:00.000Z", "line-1", adapter, "failed");
        r.message = message;
        // Changes the message in the first row alone, where it yields two different port names,
        // /dev/usb-FTDI_A1-if00 and /dev/usb-FTDI_B2-if00. The other rows have no ttyUSB3, so both
        // records carry the same text.
        r.message.replace(QStringLiteral("ttyUSB3"), QString::fromLatin1(adapter));
        unplugged << r;
    }
    const QList<records::DaySummary> days = records::summarize(unplugged);
    QCOMPARE(days.size(), 1);
    // If the port's name stayed in the kind, the first row would give two entries counted once
    // each.
    QCOMPARE(days[0].topFailures.size(), 1);
    QCOMPARE(days[0].topFailures[0], std::pair(kind, 2));
}

// The table, CSV and the summary over the same records.
void TestRecordsStore::formsOfTheList() {
    records::RecordStore(fileTarget(path("records.sqlite"))).add(kRecords);
    const cli::CliRun table = runTool({"records", path("records.sqlite"), "--station", "line-2"});
    QCOMPARE(table.code, 0);
    // Decoded before it is measured: a Cyrillic letter takes two bytes in UTF-8, so byte offsets
    // in the Russian head would not match those in the rows.
    const QStringList rows = QString::fromUtf8(table.out).split('\n', Qt::SkipEmptyParts);
    // The head and the three records of line-2: a5, a4 and a2.
    QCOMPARE(rows.size(), 4);
    QVERIFY2(rows[0].startsWith("Время") && rows[0].contains("Адаптер") &&
                 rows[1].contains("usb-CH340_C3") && rows[1].contains("сбой"),
             table.out.constData());
    // Aligned: each column starts where its head does.
    QCOMPARE(rows[1].indexOf("line-2"), rows[0].indexOf("Станция"));
    // Row 3 is a2, whose adapter name is longer than that of rows 1 and 2 (16 characters against
    // 12), so a column set by the wrong width would show here.
    QCOMPARE(rows[3].indexOf("сбой"), rows[0].indexOf("Итог"));

    const cli::CliRun csv = runTool({"records", path("records.sqlite"), "--csv", "--failed"});
    QCOMPARE(csv.code, 0);
    const QList<QByteArray> lines = csv.out.split('\n');
    QCOMPARE(lines.size(), 5); // the head, three records, nothing after the last CRLF
    QVERIFY(lines[0].startsWith("id,time,station,process,adapter,port,"));
    // The message of a5 holds a comma and quotes, so the cell is quoted and each inner quote
    // doubled.
    QVERIFY2(lines[1].contains(",\"эхо не совпало, \"\"байт 7\"\"\","), lines[1].constData());
    // Splitting at "\n" leaves the "\r" of the CRLF at the end of the line.
    QVERIFY(lines[1].endsWith('\r'));

    // For a spreadsheet with Russian settings: the byte-order mark, ";" between the cells,
    // a ";" inside a value quoted.
    records::RecordStore(fileTarget(path("excel.sqlite")))
        .add({record("e1", "2026-03-06T09:00:00.000Z", "line-1", "usb-FTDI_A1-if00", "failed",
                     "обрыв; \"повтор\"")});
    const cli::CliRun excel = runTool({"records", path("excel.sqlite"), "--csv", "--excel"});
    QCOMPARE(excel.code, 0);
    // The escape \xBF ends at the "i", which is no hex digit, so the mark is exactly three bytes;
    // `mid(3)` below removes them.
    QVERIFY(excel.out.startsWith("\xEF\xBB\xBFid;time;station;process;adapter;port;"));
    const QList<QByteArray> sheet = excel.out.mid(3).split('\n');
    QCOMPARE(sheet.size(), 3);
    QVERIFY2(sheet[1].startsWith("e1;2026-03-06T09:00:00.000+00:00;line-1;4242;usb-FTDI_A1-if00;"),
             sheet[1].constData());
    QVERIFY2(sheet[1].contains(";failed;\"обрыв; \"\"повтор\"\"\";0;"), sheet[1].constData());
    QVERIFY(sheet[1].endsWith('\r'));
    // `--excel` is a variant of `--csv` and is refused without it.
    QCOMPARE(runTool({"records", path("records.sqlite"), "--excel"}).code, 2);

    // The window is given in UTC and takes in b3, a4 and a5: one record of line-1 and two of
    // line-2.
    const cli::CliRun summary =
        runTool({"records", path("records.sqlite"), "--summary", "--since", "2026-03-05T00:00:00Z",
                 "--until", "2026-03-05T23:59:59Z"});
    QCOMPARE(summary.code, 0);
    const QStringList days = QString::fromUtf8(summary.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(days.size(), 3);
    QVERIFY(days[0].startsWith("День"));
    // One day, each station on its line: devices, those right the first time (the
    // first-pass yield), attempts written, verified and failed, the failures by count. The
    // adapter C3 failed twice: one device, not right the first time.
    QCOMPARE(days[1].simplified(), QStringLiteral("2026-03-05 line-1 1 1 (100 %) 1 0 0"));
    // The records a4 and a5 failed with different messages, so two kinds stand at one each; the
    // expected line fixes their order as well.
    QCOMPARE(days[2].simplified(),
             QStringLiteral("2026-03-05 line-2 1 0 (0 %) 0 0 2 устройство не ответило (1); эхо не "
                            "совпало, \"байт 7\" (1)"));

    const cli::CliRun both = runTool({"records", path("records.sqlite"), "--csv", "--json"});
    QCOMPARE(both.code, 2);
    const cli::CliRun missing = runTool({"records", path("none.sqlite")});
    QCOMPARE(missing.code, 2);
    // SQLite by default creates a missing file when it opens it, so a mistyped path could leave an
    // empty database behind. Listing must not do that.
    QVERIFY(!QFileInfo::exists(path("none.sqlite")));
    // A time that cannot be read stops the command; ignoring it would list records from outside
    // the period asked for.
    const cli::CliRun badTime = runTool({"records", path("records.sqlite"), "--since", "вчера"});
    QCOMPARE(badTime.code, 2);
    // The file given as the image and the port are unusable too, so the exit code alone would not
    // tell which argument was refused; the message checked below does.
    const cli::CliRun noTarget =
        runTool({"write", path("records.sqlite"), "--port", "/dev/null", "--records", ""});
    QCOMPARE(noTarget.code, 2);
    QVERIFY2(noTarget.err.contains("--records: не задан"), noTarget.err.constData());
}

void TestRecordsStore::schemaStates_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("refusal"); // empty: taken and brought to the current version
    QTest::newRow("empty file") << "empty"
                                << "";
    QTest::newRow("one version older: upgraded") << "older"
                                                 << "";
    QTest::newRow("one version newer: refused") << "newer"
                                                << "новее этой программы";
    QTest::newRow("foreign SQLite file") << "foreign"
                                         << "не база записей";
    QTest::newRow("not SQLite") << "corrupt"
                                << "не база SQLite";
    // The first 16 bytes are those of a real database, so the file passes for SQLite by its head
    // and the refusal comes from a query instead, with a different message from the row above.
    QTest::newRow("SQLite head, garbage after") << "garbage"
                                                << "запрос не выполнен";
}

// A file in each state is taken (upgraded in place, its records kept) or refused with a
// message and left byte for byte as it was.
void TestRecordsStore::schemaStates() {
    QFETCH(QString, state);
    QFETCH(QString, refusal);
    const QString file = path("records.sqlite");
    const records::Target target = fileTarget(file);
    if (state == "empty") {
        QVERIFY(writeFile(file, {}));
    } else if (state == "older" || state == "newer") {
        // The connection closes at the end of this branch, before the bytes are read for
        // comparison.
        records::Connection connection(target);
        // Builds the tables as they were one version back. For "newer" the version number alone is
        // raised afterwards, so the refusal has to rest on that number and not on the shape of the
        // tables.
        records::prepareSchema(connection, records::kSchemaVersion - 1);
        connection.run(
            "INSERT INTO device_records (id, time_utc, host, outcome) VALUES (?, ?, ?, ?)",
            {"old", "2026-01-01T00:00:00.000Z", "line-0", "verified"});
        if (state == "newer")
            connection.run("UPDATE programmer_schema SET version = ?",
                           {records::kSchemaVersion + 1});
    } else if (state == "foreign") {
        records::Connection connection(target);
        connection.run("CREATE TABLE invoices (number INTEGER)");
    } else if (state == "corrupt") {
        QVERIFY(writeFile(file, QByteArray(4096, '\x17')));
    } else if (state == "garbage") {
        // The length is given because the head ends in a zero byte: without it the constructor
        // would stop there and take 15 bytes. With the filler the file is 16 + 4080 = 4096 bytes.
        QVERIFY(writeFile(file, QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x17')));
    }
    const QByteArray before = readFile(file);
    try {
        records::RecordStore store(target);
        // For a state that has to be refused, getting here is already a failure: the constructor
        // must throw, before a record is handed over.
        QVERIFY2(refusal.isEmpty(), "taken");
        store.add({kRecords[0]});
        const QList<records::Record> found = store.find({});
        // The upgraded file holds "old" and a1, the empty one a1 alone.
        QCOMPARE(found.size(), state == "older" ? 2 : 1);
        // Reads the version through a connection of its own, so the check sees what the file holds
        // and not what the store believes.
        records::Connection check(target);
        QSqlQuery version = check.run("SELECT version FROM programmer_schema");
        QVERIFY(version.next());
        QCOMPARE(version.value(0).toInt(), records::kSchemaVersion);
    } catch (const records::RecordsError& error) {
        // Every text contains the empty string, so `contains` alone would pass an unexpected
        // refusal of a state that should be taken.
        QVERIFY2(!refusal.isEmpty() && error.message().contains(refusal),
                 qPrintable(error.message()));
        QCOMPARE(readFile(file), before);
    }
}

void TestRecordsStore::targets_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // host|port|database|user, or the refusal
    QTest::newRow("file") << "line/records.sqlite"
                          << "file";
    // `sslmode` is not among the four fields compared; `targets` looks for it in the options.
    QTest::newRow("server") << "postgresql://station@db.line:5433/records?sslmode=require"
                            << "db.line|5433|records|station";
    // Three slashes leave the host empty, which libpq takes as the local socket. A port that is
    // not named comes out as -1, and the user is empty: "|-1|records|".
    QTest::newRow("local socket") << "postgresql:///records"
                                  << "|-1|records|";
    QTest::newRow("password in the URL") << "postgresql://station:S3cret@db/records"
                                         << "пароль в командной строке не принимается";
    // libpq also accepts a password as a URL parameter, so checking the user part alone would let
    // this one through.
    QTest::newRow("password as a parameter") << "postgresql://db/records?password=S3cret"
                                             << "пароль в командной строке не принимается";
    QTest::newRow("no database") << "postgresql://db/"
                                 << "не названа база данных";
    QTest::newRow("other scheme") << "mysql://db/records"
                                  << "известны только";
}

void TestRecordsStore::targets() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    try {
        const records::Target target = records::parseTarget(text);
        if (expected == "file") {
            QVERIFY(!target.isServer());
            // The path stays as typed: relative, and not resolved against the current folder.
            QCOMPARE(target.path, text);
            return;
        }
        QVERIFY(target.isServer());
        // A row that expects a refusal fails here if its URL is accepted, since its text cannot
        // equal the four joined fields.
        QCOMPARE(
            QStringList({target.host, QString::number(target.port), target.database, target.user})
                .join('|'),
            expected);
        // None of the URLs names a timeout, so the parser has to add it: libpq by default waits
        // without limit for a server that does not reply.
        QVERIFY2(target.options.contains("connect_timeout="), qPrintable(target.options));
        QCOMPARE(target.options.contains("sslmode='require'"), text.contains("sslmode"));
    } catch (const records::RecordsError& error) {
        QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
        // The message ends up on the screen and possibly in logs, so it must not repeat the
        // password it refuses.
        QVERIFY2(!error.message().contains("S3cret"), qPrintable(error.message()));
    }
}

// A record written by another program may hold control characters: the table shows them
// escaped, so that they neither drive the terminal nor break a row.
void TestRecordsStore::theTableNeverDrivesTheTerminal() {
    // The adapter holds the sequence that clears a terminal's screen, the message a line break.
    records::RecordStore(fileTarget(path("records.sqlite")))
        .add({record("h1", "2026-03-06T09:00:00.000Z", "line-1", "usb-\x1b[2J-if00", "failed",
                     "обрыв\nдалее")});
    const cli::CliRun table = runTool({"records", path("records.sqlite")});
    QCOMPARE(table.code, 0);
    QVERIFY2(!table.out.contains('\x1b'), table.out.constData());
    // One newline ends the head and one the record; a line break let through from the message
    // would make a third.
    QCOMPARE(table.out.count('\n'), 2);
    QVERIFY2(table.out.contains("usb-\\u001b[2J-if00") && table.out.contains("обрыв\\u000aдалее"),
             table.out.constData());
}

// Runs the tests under QCoreApplication, so no display is needed. The moc file has to be included
// below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestRecordsStore)
#include "tst_records_store.moc"
