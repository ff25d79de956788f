// Device records on a PostgreSQL server of the bench's own (scripts/records-server.sh) and in
// SQLite files:
// - the station writing eight paced emulators that appear at once with --records on the
//   server, against the same station with --log alone (target: at most 1.02 times);
// - `programmer-cli records TARGET --since` over one million records, the newest hundred
//   asked for, on each backend (a whole process; target: 1 s);
// - `programmer-cli records FILE --chart chart.png` over the same million records in SQLite
//   (a whole process: the columns the chart needs read, the picture drawn; target: 2 s);
// - a spool of 10 000 records delivered to the server once it is back (target: 10 s).

#include "bench_support.h"
#include "records_server.h"
#include "station_process.h"

#include "records/connection.h"
#include "records/delivery.h"
#include "records/record_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <mutex>
#include <stdexcept>

using namespace programmer;

namespace {

// An odd count, so that the median taken by bench::spreadOf is a real middle run: seven sorted
// times give index 7 / 2 = 3, with three runs on either side.
constexpr int kStationRuns = 7;
constexpr int kQueryRuns = 5;
// This is also the span of the records in seconds, since fill places them one second apart and
// main starts them that many seconds before now, about eleven and a half days.
constexpr int kManyRecords = 1'000'000;
constexpr int kSpooled = 10'000;
constexpr double kStationTarget = 1.02;
constexpr double kQueryTargetMs = 1000;
constexpr double kChartTargetMs = 2000;
constexpr double kSpoolTargetMs = 10'000;

// A run that cannot be measured; thrown, so that the server is removed on the way out.
[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// Eight paced emulators appear at once; the time to the last device's line.
double stationRun(const QString& image, const QStringList& recordOptions) {
    // Locals are destroyed in reverse order, so the station goes first, then the emulators behind
    // its ports, and last the folder with the links and the log.
    QTemporaryDir dir;
    std::vector<std::unique_ptr<EmulatorProcess>> emulators;
    for (int k = 0; k < 8; ++k)
        emulators.push_back(bench::startEmulator({QStringLiteral("--pace")}));
    // The watched folder exists but is empty when the station starts, so no device is found before
    // the clock runs.
    const QString watch = dir.filePath(QStringLiteral("by-id"));
    QDir().mkpath(watch);
    StationProcess station(QStringLiteral(PROGRAMMER_CLI_PATH),
                           QStringList{image, QStringLiteral("--watch"), watch,
                                       QStringLiteral("--log"),
                                       dir.filePath(QStringLiteral("log.jsonl"))} +
                               recordOptions);
    // The station's own start-up stays out of the measured time: the links are made only after it
    // reports that it is watching.
    if (!station.waitUntilWatching())
        fail(QStringLiteral("the station did not start"));
    QElapsedTimer timer;
    timer.start();
    // Each link gives one emulator's port a name in the watched folder, adapter-0 to adapter-7,
    // which is how the eight devices appear to the station.
    for (int k = 0; k < 8; ++k)
        if (!QFile::link(emulators[std::size_t(k)]->portName(),
                         QDir(watch).filePath(QStringLiteral("adapter-%1").arg(k))))
            fail(QStringLiteral("cannot make a link"));
    if (!station.waitForLines(8, 60'000))
        fail(QStringLiteral("the station did not write every device"));
    // The time is taken before the lines are checked and the station is stopped, so neither step
    // counts towards the ratio of the two kinds of run.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Lines are counted whatever they say, so a failed device would also help to reach eight. The
    // searched word is Russian for a failure; a line with it ends the benchmark and becomes the
    // error text.
    for (const QString& line : station.lines())
        if (line.contains(QStringLiteral("сбой")))
            fail(line);
    station.interrupt();
    if (station.waitForExit(20'000) != 0)
        fail(QStringLiteral("the station did not end well: ") +
             QString::fromUtf8(station.errors()));
    return ms;
}

// One million records, a second apart and ending now, spread over 500 adapters and 1000
// images, one in fifty failed (three kinds, each with its code and words), a batch every
// 10 000 records, three operators, and every other record with the clock's drift read (up to
// half a minute either way); by the backends' own series, the values bound.
void fill(const records::Target& target, const QDateTime& first) {
    // The temporary store is gone at the end of this statement; the rows then go in through a
    // plain connection, in one INSERT instead of a million Record objects.
    records::RecordStore{target}; // the schema
    records::Connection connection(target);
    const QString start = records::storedTime(first);
    if (target.isServer()) {
        // Row k is stamped first + k seconds, so the last one falls on now. Message and failure
        // code share the index k % 3 + 1, which keeps them in agreement: k = 50 fails with index
        // 3, 'gone', and has a drift of 50 % 61 - 30 = 20 s. The doubled md5 gives the 64 hex
        // digits of a SHA-256. The values are bound by position: the start, then the count.
        connection.run(
            QStringLiteral(
                "INSERT INTO device_records (id, time_utc, host, process, adapter, port, source, "
                "sha256, outcome, message, resent, ms, version, failure, operator_name, batch, "
                "clock_drift) "
                "SELECT 'bench-' || k, to_char((CAST(? AS timestamptz) + k * interval '1 "
                "second') AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'), "
                "'line-' || (k % 4), 1000 + k % 4, 'usb-Bench_' || (k % 500), "
                "'/dev/ttyUSB0', '/srv/site.cff', md5((k % 1000)::text) || md5((k % 1000)::text),"
                " CASE WHEN k % 50 = 0 THEN 'failed' ELSE 'verified' END, "
                "CASE WHEN k % 50 = 0 THEN (ARRAY['Порт /dev/ttyUSB0: устройство не ответило', "
                "'Порт /dev/ttyUSB0: эхо не совпало', 'Порт /dev/ttyUSB0: устройство отключено'])"
                "[k % 3 + 1] END, 0, 1700, '2.0.0', "
                "CASE WHEN k % 50 = 0 THEN (ARRAY['no-answer', 'echo', 'gone'])[k % 3 + 1] END, "
                "'operator-' || (k % 3), 'batch-' || (k / 10000), "
                "CASE WHEN k % 2 = 0 THEN k % 61 - 30 END "
                "FROM generate_series(1, ?) AS k"),
            {start, kManyRecords});
        // The planner's statistics are refreshed after the bulk insert, so that the timed queries
        // are planned for the full table.
        connection.run(QStringLiteral("ANALYZE device_records"));
    } else {
        connection.begin();
        // The recursive n counts from 1 and stops once k reaches the bound value, so it yields
        // exactly that many rows. Here the count is bound first and the start second, the reverse
        // of the server's statement. The CASE on k % 3 picks the same failure as the server's
        // array: k = 100 gives 1, 'echo', in both. The hash is k % 1000 in hex, padded with zeros
        // to 64 digits. Whole seconds are passed as the start, so the stored fractions are zero.
        connection.run(
            QStringLiteral(
                "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?) "
                "INSERT INTO device_records (id, time_utc, host, process, adapter, port, source, "
                "sha256, outcome, message, resent, ms, version, failure, operator_name, batch, "
                "clock_drift) "
                "SELECT 'bench-' || k, strftime('%Y-%m-%dT%H:%M:%fZ', ?, '+' || k || ' seconds'),"
                " 'line-' || (k % 4), 1000 + k % 4, 'usb-Bench_' || (k % 500), '/dev/ttyUSB0', "
                "'/srv/site.cff', printf('%064x', k % 1000), CASE WHEN k % 50 = 0 THEN 'failed' "
                "ELSE 'verified' END, CASE WHEN k % 50 = 0 THEN CASE k % 3 "
                "WHEN 0 THEN 'Порт /dev/ttyUSB0: устройство не ответило' "
                "WHEN 1 THEN 'Порт /dev/ttyUSB0: эхо не совпало' "
                "ELSE 'Порт /dev/ttyUSB0: устройство отключено' END END, 0, 1700, '2.0.0', "
                "CASE WHEN k % 50 = 0 THEN CASE k % 3 WHEN 0 THEN 'no-answer' WHEN 1 THEN 'echo' "
                "ELSE 'gone' END END, 'operator-' || (k % 3), 'batch-' || (k / 10000), "
                "CASE WHEN k % 2 = 0 THEN k % 61 - 30 END FROM n"),
            {kManyRecords, first.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        // The rows are committed before ANALYZE gathers its statistics.
        connection.commit();
        connection.run(QStringLiteral("ANALYZE"));
    }
}

// The whole `records --since` process for the newest hundred seconds.
bench::Spread queryTimes(const QString& target, const QDateTime& since) {
    std::vector<double> times;
    for (int k = 0; k < kQueryRuns; ++k) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        // Qt::ISODate drops the milliseconds, so the limit sent can lie up to a second before
        // `since`.
        process.start(QStringLiteral(PROGRAMMER_CLI_PATH),
                      {QStringLiteral("records"), target, QStringLiteral("--since"),
                       since.toUTC().toString(Qt::ISODate)});
        // A process that cannot start or runs past 60 s fails here too, as waitForFinished then
        // returns false.
        if (!process.waitForFinished(60'000) || process.exitCode() != 0)
            fail(QStringLiteral("records failed: ") +
                 QString::fromUtf8(process.readAllStandardError()));
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        const int lines = int(process.readAllStandardOutput().count('\n'));
        // A fast but wrong answer must not pass as a good time. With one record a second, a limit
        // 100 s back matches about 101 rows; the margin leaves room for the edges and for lines
        // that are not records.
        if (lines < 90 || lines > 110)
            fail(QStringLiteral("records --since listed %1 lines").arg(lines));
    }
    return bench::spreadOf(times);
}

// The whole `records --chart` process over every record: a PNG of the chart.
bench::Spread chartTimes(const QString& target, const QString& chart) {
    std::vector<double> times;
    for (int k = 0; k < kQueryRuns; ++k) {
        // Without this, the picture of the run before could satisfy the size check below.
        QFile::remove(chart);
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral(PROGRAMMER_CLI_PATH),
                      {QStringLiteral("records"), target, QStringLiteral("--chart"), chart});
        if (!process.waitForFinished(60'000) || process.exitCode() != 0)
            fail(QStringLiteral("records --chart failed: ") +
                 QString::fromUtf8(process.readAllStandardError()));
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        // QFileInfo gives size 0 for a file that does not exist, so this catches a missing chart
        // as well as a nearly empty one.
        if (QFileInfo(chart).size() < 10'000)
            fail(QStringLiteral("records --chart wrote no picture"));
    }
    return bench::spreadOf(times);
}

// A spool of kSpooled records, delivered to the server: the time until it is empty.
double spoolDelivery(const QString& folder, const records::Target& server) {
    records::Target spool;
    spool.path = folder + QStringLiteral("/line.jsonl.spool");
    spool.shown = spool.path;
    {
        // The block closes this store before the delivery starts on the same spool, and keeps the
        // filling out of the measured time.
        records::RecordStore store(spool);
        QList<records::Record> batch;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int k = 0; k < kSpooled; ++k) {
            records::Record record;
            // The ids differ for every record, while the adapters repeat after 50, so each adapter
            // has 200 records.
            record.id = QStringLiteral("spooled-%1").arg(k);
            record.time = now.addMSecs(k);
            record.host = QStringLiteral("line-9");
            record.adapter = QStringLiteral("usb-Spooled_%1").arg(k % 50);
            record.port = QStringLiteral("/dev/ttyUSB0");
            record.sha256 = QString(64, QLatin1Char('e'));
            record.outcome = QStringLiteral("verified");
            // Each record carries a full 256-byte image filled with the low byte of k, so the
            // spool holds 2.56 million bytes of images besides its text.
            record.previousImage = QByteArray(256, char(k));
            batch << record;
        }
        store.add(batch);
    }
    QElapsedTimer timer;
    timer.start();
    // A mutex cannot be copied, so the delivery works with this very object; it is declared first
    // in order to outlive the delivery.
    std::mutex spoolLock;
    records::Delivery delivery(server, spool, spoolLock, [](const QString& notice) {
        std::fprintf(stderr, "  (%s)\n", qPrintable(notice));
    });
    delivery.start();
    // The limit is six times the target, so a slow delivery is still measured and reported as
    // missed; only a non-zero result ends the benchmark.
    if (delivery.finish(60'000) != 0)
        fail(QStringLiteral("the spool was not delivered"));
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

// Runs the measurements in an order that later ones build on: the SQLite file filled for the
// queries also serves the chart, and the server already holds its million records when the station
// and the spool write to it. A missed target only clears `met`, so the remaining measurements
// still run; the exit code is 0 when all targets are met and 1 otherwise.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("image.cff"));
    QFile out(image);
    const QByteArray bytes = bench::bytesOf(bench::sampleImage());
    if (!dir.isValid() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "records_bench: cannot write the image file\n");
        return 1;
    }
    out.close();
    // Declared outside the try block, so the server is still up while an exception is handled and
    // is destroyed when main returns.
    RecordsServer server;
    if (!server.isReady()) {
        std::fprintf(stderr, "records_bench: the server did not start: %s\n",
                     qPrintable(server.errorString()));
        return 1;
    }
    // PostgreSQL's client library reads the password from the file named here. It is set before
    // the first connection, and the programmer-cli processes started later inherit it.
    qputenv("PGPASSFILE", server.passFile().toLocal8Bit());
    bool met = true;
    try {
        // Both limits come from one reading of the clock, so the newest record and the --since
        // limit stay 100 s apart however long the filling takes.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime first = now.addSecs(-kManyRecords);
        const QDateTime since = now.addSecs(-100);
        std::printf("programmer-cli records --since (the newest 100) over %d records, %d runs\n",
                    kManyRecords, kQueryRuns);
        const QString file = dir.filePath(QStringLiteral("many.sqlite"));
        for (const QString& target : {file, server.url()}) {
            QElapsedTimer filling;
            filling.start();
            fill(records::parseTarget(target), first);
            const bench::Spread times = queryTimes(target, since);
            met = met && times.median <= kQueryTargetMs;
            std::printf("  %-26s median %7.1f ms (target %.0f), best %.1f, worst %.1f; filled "
                        "in %.1f s\n",
                        target.startsWith(QLatin1String("postgresql")) ? "PostgreSQL" : "SQLite",
                        times.median, kQueryTargetMs, times.best, times.worst,
                        double(filling.elapsed()) / 1e3);
        }
        std::printf("programmer-cli records --chart chart.png over %d records in SQLite, %d runs\n",
                    kManyRecords, kQueryRuns);
        const bench::Spread chart = chartTimes(file, dir.filePath(QStringLiteral("chart.png")));
        met = met && chart.median <= kChartTargetMs;
        std::printf("  SQLite                     median %7.1f ms (target %.0f), best %.1f, worst "
                    "%.1f\n",
                    chart.median, kChartTargetMs, chart.best, chart.worst);

        std::printf("programmer-cli station, eight paced emulators at once, --log, %d runs "
                    "each, alternating\n",
                    kStationRuns);
        std::vector<double> plain, recorded;
        // Alternating the two kinds spreads a slow change in the machine's load over both, instead
        // of letting it fall on one side of the ratio.
        for (int k = 0; k < kStationRuns; ++k) {
            plain.push_back(stationRun(image, {}));
            recorded.push_back(stationRun(image, {QStringLiteral("--records"), server.url()}));
        }
        const bench::Spread without = bench::spreadOf(plain);
        const bench::Spread with = bench::spreadOf(recorded);
        // Medians are compared, so one stalled run does not decide the result: 5000 ms without
        // records and 5100 ms with them give 1.02, which still meets the target.
        const double ratio = with.median / without.median;
        met = met && ratio <= kStationTarget;
        std::printf("  without records            median %7.1f ms, best %.1f, worst %.1f\n",
                    without.median, without.best, without.worst);
        std::printf("  --records on PostgreSQL    median %7.1f ms = %.3f x (target %.2f), best "
                    "%.1f, worst %.1f\n",
                    with.median, ratio, kStationTarget, with.best, with.worst);

        const double spoolMs = spoolDelivery(dir.path(), records::parseTarget(server.url()));
        met = met && spoolMs <= kSpoolTargetMs;
        std::printf("a spool of %d records delivered in %.1f ms (target %.0f)\n", kSpooled, spoolMs,
                    kSpoolTargetMs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "records_bench: %s\n", error.what());
        return 1;
    }
    std::printf("targets %s\n", met ? "met" : "missed");
    return met ? 0 : 1;
}
