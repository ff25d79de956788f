// `records`: a database's device records, filtered, as a table, JSON lines, CSV or a summary.

#include "commands.h"

#include "moments.h"
#include "records_chart.h"
#include "records_output.h"
#include "words_text.h"

#include "records/record_store.h"
#include "records/records_error.h"
#include "records/summary.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <tuple>

namespace programmer::cli {

// Usage errors in the options are found before the database is opened, so a mistyped command costs
// no read. After that the chart takes its own path and returns from inside the try block, while
// the other forms share the list in `found` and are printed after it. With no form option the
// table is printed.
int recordsCommand(Invocation& call) {
    records::Filter filter;
    // Each tuple carries a pointer to the filter field it fills, so one loop parses both limits.
    // The flag decides what a date without a time means: for `since` the start of that day, for
    // `until` its end, so giving the same date to both covers the whole day.
    for (const auto& [option, endOfDay, moment] :
         {std::tuple{QStringLiteral("since"), false, &filter.since},
          std::tuple{QStringLiteral("until"), true, &filter.until}}) {
        if (!call.isSet(option))
            continue;
        const std::optional<QDateTime> given =
            momentOf(call.value(option), endOfDay ? DateAlone::EndOfDay : DateAlone::StartOfDay);
        if (!given)
            return call.usage(
                words::text(words::kRecordsMomentRefused).arg(option, call.value(option)));
        *moment = *given;
    }
    filter.station = call.value(QStringLiteral("station"));
    filter.adapter = call.value(QStringLiteral("adapter"));
    filter.sha256 = call.value(QStringLiteral("sha"));
    filter.operatorName = call.value(QStringLiteral("operator"));
    filter.batch = call.value(QStringLiteral("batch"));
    filter.failedOnly = call.isSet(QStringLiteral("failed"));
    // The emptiness test must come first, because the pattern needs at least one digit and would
    // refuse a command without `sha`. Part of a hash is enough: "12ab" passes, "12xy" does not.
    if (!filter.sha256.isEmpty() &&
        !filter.sha256.contains(QRegularExpression(QStringLiteral("^[0-9A-Fa-f]{1,64}$"))))
        return call.usage(words::text(words::kRecordsShaRefused));
    const QStringList forms{QStringLiteral("json"), QStringLiteral("csv"),
                            QStringLiteral("summary"), QStringLiteral("chart")};
    // None set is allowed and ends in the table; `json` with `csv` counts 2 and is refused.
    if (std::count_if(forms.begin(), forms.end(),
                      [&](const QString& form) { return call.isSet(form); }) > 1)
        return call.usage(words::text(words::kRecordsOneForm));
    if (call.isSet(QStringLiteral("excel")) && !call.isSet(QStringLiteral("csv")))
        return call.usage(words::text(words::kRecordsExcelWithoutCsv));

    QList<records::Record> found;
    try {
        const records::Target target = records::parseTarget(call.args[0]);
        // Reading never creates a database.
        if (!target.isServer() && !QFileInfo::exists(target.path)) {
            call.console.error(words::text(words::kRecordsNoFile).arg(target.path));
            return kBadInput;
        }
        if (call.isSet(QStringLiteral("chart"))) {
            // The file is looked at before anything is read; the chart is drawn as the
            // records are read, without holding them (a million would take 400 MB).
            const QString path = call.value(QStringLiteral("chart"));
            // An empty string means the chart file is acceptable. A server has no database file of
            // its own, so an empty path is passed in its place.
            if (const QString error =
                    chartFileError(path, target.isServer() ? QString() : target.path);
                !error.isEmpty())
                return call.usage(QStringLiteral("records: %1").arg(error));
            // The callback adds to this local chart by reference, so the chart has to outlive the
            // read, and it is saved only after the last record is in.
            RecordsChart chart;
            records::RecordStore(target).forEachForChart(
                filter, [&chart](const records::Record& record) { chart.add(record); });
            if (const QString error = chart.save(path); !error.isEmpty()) {
                call.console.error(QStringLiteral("records: %1").arg(error));
                return kBadInput;
            }
            return kSuccess;
        }
        found = records::RecordStore(target).find(filter);
    } catch (const records::RecordsError& error) {
        call.console.error(QStringLiteral("records: %1").arg(error.message()));
        // Only an unreachable database gives exit code 3; every other kind of records error gives
        // 2, so a script can tell a connection failure from bad input.
        return error.kind() == records::RecordsError::Kind::Unreachable ? kDeviceFailure
                                                                        : kBadInput;
    }
    // At most one form is set by now and `chart` has already returned, so the order of these tests
    // does not matter.
    if (call.isSet(QStringLiteral("json")))
        return printOut(call.console, recordsJsonLines(found), kSuccess);
    if (call.isSet(QStringLiteral("csv")))
        return printOut(call.console,
                        recordsCsv(found, call.isSet(QStringLiteral("excel")) ? CsvFor::Excel
                                                                              : CsvFor::Standard),
                        kSuccess);
    if (call.isSet(QStringLiteral("summary")))
        return printOut(call.console, summaryTable(records::summarize(found)), kSuccess);
    return printOut(call.console, recordsTable(found), kSuccess);
}

} // namespace programmer::cli
