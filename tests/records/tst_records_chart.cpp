// `programmer-cli records TARGET --chart FILE`, in-process on an SQLite file: each of PNG,
// SVG and PDF written whole and opened back; what the filters let through is what is drawn;
// a file that cannot take the chart refused with the old one left as it was.

#include "cli_runner.h"

#include "records/record_store.h"
#include "records/target.h"

#include "support/file_size_limit.h"
#include "support/test_files.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace programmer;
using programmer::cli::runTool;

namespace {

records::Record record(const QString& id, const QString& utc, const QString& host,
                       const QString& adapter, const QString& outcome, const QString& batch,
                       std::optional<qint64> drift = std::nullopt, const QString& failure = {},
                       const QString& message = {}) {
    records::Record r;
    r.id = id;
    r.time = QDateTime::fromString(utc, Qt::ISODateWithMs);
    r.host = host;
    r.process = 4242;
    r.adapter = adapter;
    r.port = QStringLiteral("/dev/serial/by-id/") + adapter;
    r.source = QStringLiteral("/srv/site.cff");
    r.sha256 = QString(64, QLatin1Char('a'));
    r.outcome = outcome;
    r.failure = failure;
    r.message = message;
    r.operatorName = QStringLiteral("Иванова");
    r.batch = batch;
    r.clockDrift = drift;
    r.ms = 900;
    r.version = QStringLiteral("2.0.0");
    return r;
}

const QString kNoAnswer = QStringLiteral("устройство не ответило");
const QString kEcho = QStringLiteral("эхо не совпало на байте 7");

// Two days at noon UTC (the same local days in any zone), two batches. On 02.03 two devices,
// A right the first time and B at its second attempt: 50 %. On 03.03 three, D and E right
// the first time: 66,7 %. Failures: no answer twice (two ports, one kind), the echo once.
// Drifts of 3, 40 and 7 s read on three devices; on 04.03 one device alone, its clock 26
// years behind.
const QList<records::Record> kRecords{
    record("r1", "2026-03-02T11:00:00.000Z", "line-1", "usb-A", "verified", "B-1", 3),
    record("r2", "2026-03-02T11:10:00.000Z", "line-1", "usb-B", "failed", "B-1", std::nullopt,
           "no-answer", "Порт /dev/ttyUSB1: " + kNoAnswer),
    record("r3", "2026-03-02T11:20:00.000Z", "line-1", "usb-B", "verified", "B-1", -40),
    record("r4", "2026-03-03T11:00:00.000Z", "line-2", "usb-C", "failed", "B-2", std::nullopt,
           "echo", "Порт /dev/ttyUSB2: " + kEcho),
    record("r5", "2026-03-03T11:10:00.000Z", "line-2", "usb-C", "failed", "B-2", std::nullopt,
           "no-answer", "Порт /dev/ttyUSB2: " + kNoAnswer),
    record("r6", "2026-03-03T11:20:00.000Z", "line-2", "usb-D", "written", "B-2", 7),
    record("r7", "2026-03-03T11:30:00.000Z", "line-2", "usb-E", "verified", "B-2"),
    // A clock that stopped with its battery: far beyond the other days, cut off the scale.
    record("r8", "2026-03-04T11:00:00.000Z", "line-1", "usb-F", "verified", "B-3", -820'000'000),
};

// Every text of an SVG picture, in document order; fails the test on XML that is not
// well-formed.
QStringList svgTexts(const QByteArray& svg) {
    QXmlStreamReader xml(svg);
    QStringList texts;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text")
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    if (xml.hasError())
        qWarning("SVG: %s at line %lld", qPrintable(xml.errorString()), xml.lineNumber());
    return xml.hasError() ? QStringList{QStringLiteral("not well-formed")} : texts;
}

bool anyContains(const QStringList& texts, const QString& part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const QString& text) { return text.contains(part); });
}

} // namespace

class TestRecordsChart : public QObject {
    Q_OBJECT

private slots:
    void init();
    void eachFormatWrittenWhole_data();
    void eachFormatWrittenWhole();
    void drawnAsCounted_data();
    void drawnAsCounted();
    void noRecords();
    void refusedBeforeReading_data();
    void refusedBeforeReading();
    void failedWriteLeavesTheOldFile_data();
    void failedWriteLeavesTheOldFile();
    void databaseNeverOverwritten();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString database() const { return path(QStringLiteral("records.sqlite")); }
    // The SVG chart of the records that `options` let through, as its texts.
    QStringList chartTexts(const QStringList& options);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRecordsChart::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    records::RecordStore(records::parseTarget(database())).add(kRecords);
}

QStringList TestRecordsChart::chartTexts(const QStringList& options) {
    const QString svg = path(QStringLiteral("chart.svg"));
    const cli::CliRun run = runTool(QStringList{"records", database(), "--chart", svg} + options);
    if (run.code != 0 || !run.err.isEmpty())
        return {QStringLiteral("exit %1: %2").arg(run.code).arg(QString::fromUtf8(run.err))};
    return svgTexts(readFile(svg));
}

// The file is what its suffix says (in any case), whole: the PNG opens at the chart's size
// with more than a few dark pixels on white, the SVG is well-formed and holds its words as
// text, the PDF is one A4 page across.
void TestRecordsChart::eachFormatWrittenWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "chart.png";
    QTest::newRow("PNG in capitals") << "CHART.PNG";
    QTest::newRow("svg") << "chart.svg";
    QTest::newRow("pdf") << "chart.pdf";
}

void TestRecordsChart::eachFormatWrittenWhole() {
    QFETCH(QString, name);
    const cli::CliRun run = runTool({"records", database(), "--chart", path(name)});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, QByteArray());
    const QByteArray bytes = readFile(path(name));
    const QString suffix = name.section(QLatin1Char('.'), -1).toLower();
    if (suffix == QLatin1String("png")) {
        const QImage image = QImage::fromData(bytes, "PNG");
        QCOMPARE(image.size(), QSize(1400, 1000));
        qsizetype dark = 0;
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < grey.height(); ++y) {
            const uchar* line = grey.constScanLine(y);
            for (int x = 0; x < grey.width(); ++x)
                dark += line[x] < 128 ? 1 : 0;
        }
        QVERIFY2(dark > 10'000, qPrintable(QStringLiteral("%1 dark pixels").arg(dark)));
        QCOMPARE(grey.pixelColor(0, 0), QColor(Qt::white));
    } else if (suffix == QLatin1String("svg")) {
        const QStringList texts = svgTexts(bytes);
        for (const QString& heading : {QStringLiteral("Выход годных с первого раза по дням"),
                                       QStringLiteral("Частые сбои за период"),
                                       QStringLiteral("Уход часов устройств по дням")})
            QVERIFY2(texts.contains(heading), qPrintable(texts.join(" | ")));
    } else {
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        // One page, A4 across.
        const QRegularExpression page(QStringLiteral("/Type /Page\\s"));
        QCOMPARE(QString::fromLatin1(bytes).count(page), 1);
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                .match(QString::fromLatin1(bytes));
        QVERIFY(box.hasMatch());
        QCOMPARE(qRound(box.captured(1).toDouble()), 842);
        QCOMPARE(qRound(box.captured(2).toDouble()), 595);
    }
}

// The title names the period and the count of the records let through; the days' yields,
// the kinds of failure (one kind over two ports) with their counts, and the drifts are
// those of the records the filters let through.
void TestRecordsChart::drawnAsCounted_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    const QString nbsp = QStringLiteral("\u00a0");
    // The drift's scale ends at 40 s; the stopped clock is written over its cut bar.
    QTest::newRow("all") << QStringList{}
                         << QStringList{"Записи устройств за 02.03.2026 — 04.03.2026 (записей: 8)",
                                        "50,0",
                                        "66,7",
                                        "100,0",
                                        kNoAnswer,
                                        "2 · 67" + nbsp + "%",
                                        kEcho,
                                        "1 · 33" + nbsp + "%",
                                        "устройств с часами: 4",
                                        "40" + nbsp + "с",
                                        "9" + nbsp + "491" + nbsp + "сут"}
                         << QStringList{"Порт", "не измерялся", "50" + nbsp + "с"};
    QTest::newRow("one batch") << QStringList{"--batch", "B-1"}
                               << QStringList{"Записи устройств за 02.03.2026 (записей: 3)", "50,0",
                                              kNoAnswer, "1 · 100" + nbsp + "%",
                                              "устройств с часами: 2"}
                               << QStringList{"66,7", kEcho};
    QTest::newRow("failed alone: no yield, no drift")
        << QStringList{"--failed", "--station", "line-2"}
        << QStringList{"(записей: 2)", "сбоев: 2 из 2 попыток", "не измерялся"}
        << QStringList{"50,0", "устройств с часами"};
    QTest::newRow("nothing failed")
        << QStringList{"--adapter", "usb-A"} << QStringList{"(записей: 1)", "Сбоев нет"}
        << QStringList{kNoAnswer};
}

void TestRecordsChart::drawnAsCounted() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    const QStringList texts = chartTexts(options);
    for (const QString& part : shown)
        QVERIFY2(anyContains(texts, part), qPrintable(part + " not in: " + texts.join(" | ")));
    for (const QString& part : absent)
        QVERIFY2(!anyContains(texts, part), qPrintable(part + " in: " + texts.join(" | ")));
}

// Filters that let nothing through draw a picture that says so (a chart made on a schedule
// is then fresh, not an earlier one), and succeed.
void TestRecordsChart::noRecords() {
    const QStringList texts = chartTexts({"--batch", "B-9"});
    QVERIFY2(anyContains(texts, QStringLiteral("Нет записей")), qPrintable(texts.join(" | ")));
    QVERIFY(!anyContains(texts, QStringLiteral("Выход годных")));
}

// A file that is no picture is refused before the database is looked into: the same
// message from a file that is no database at all, and the old file is left as it was.
void TestRecordsChart::refusedBeforeReading_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("jpg") << "chart.jpg";
    QTest::newRow("no suffix") << "chart";
    QTest::newRow("png inside the name") << "chart.png.txt";
}

void TestRecordsChart::refusedBeforeReading() {
    QFETCH(QString, name);
    const QByteArray old("old contents\n");
    QVERIFY(writeFile(path(name), old));
    QVERIFY(writeFile(path("not-records.sqlite"), "not a database at all"));
    for (const QString& target : {database(), path("not-records.sqlite")}) {
        const cli::CliRun run = runTool({"records", target, "--chart", path(name)});
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.contains("рисунок пишется в PNG, SVG или PDF"), run.err.constData());
        QVERIFY2(run.err.contains(path(name).toUtf8()), run.err.constData());
        QCOMPARE(readFile(path(name)), old);
    }
}

// A write that fails (a file that may not grow past 1 KB, as on a full disk; a folder in
// the picture's place) is reported and leaves what was there.
void TestRecordsChart::failedWriteLeavesTheOldFile_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("the disk full") << false;
    QTest::newRow("a folder") << true;
}

void TestRecordsChart::failedWriteLeavesTheOldFile() {
    QFETCH(bool, folder);
    const QString chart = path(QStringLiteral("chart.png"));
    const QByteArray old("old picture\n");
    if (folder)
        QVERIFY(QDir().mkdir(chart));
    else
        QVERIFY(writeFile(chart, old));
    cli::CliRun run;
    {
        const FileSizeLimit limit(folder ? RLIM_INFINITY : 1024);
        run = runTool({"records", database(), "--chart", chart});
    }
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(("records: Не удалось сохранить файл «" + chart + "»").toUtf8()),
             run.err.constData());
    if (folder)
        QVERIFY(QFileInfo(chart).isDir());
    else
        QCOMPARE(readFile(chart), old);
    // No half-written picture left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList{});
}

// The database under another name (a link to it) is never taken for the picture.
void TestRecordsChart::databaseNeverOverwritten() {
    const QString chart = path(QStringLiteral("chart.png"));
    QVERIFY(QFile::link(database(), chart));
    const QByteArray before = readFile(database());
    const cli::CliRun run = runTool({"records", database(), "--chart", chart});
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains("файл базы записей"), run.err.constData());
    QCOMPARE(readFile(database()), before);
    QCOMPARE(records::RecordStore(records::parseTarget(database())).count(), int(kRecords.size()));
}

QTEST_MAIN(TestRecordsChart)
#include "tst_records_chart.moc"
