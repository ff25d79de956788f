#include "records_output.h"

#include "environment.h"
#include "json_lines.h"
#include "record_json.h"
#include "words_text.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace programmer::cli {
namespace {

constexpr int kShortSha = 12;

QString localTime(const QDateTime& time) {
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          : QString();
}

QString outcomeWords(const QString& outcome) {
    if (outcome == records::kVerified)
        return words::text(words::kVerifiedWord);
    if (outcome == records::kWritten)
        return words::text(words::kWritten);
    return words::text(words::kFailedWord);
}

// A table's head line from its catalogue entry.
template <std::size_t N> QStringList headsOf(const char* const (&heads)[N]) {
    QStringList row;
    for (const char* head : heads)
        row << words::text(head);
    return row;
}

// Rows of cells as columns padded to their widest cell; the last column is not padded.
QByteArray aligned(QList<QStringList> rows) {
    // A record may hold anything another program put there: its cells never drive the
    // terminal nor break a row.
    for (QStringList& row : rows)
        for (QString& cell : row)
            cell = shownSafely(cell);
    QList<qsizetype> widths;
    for (const QStringList& row : rows)
        for (qsizetype k = 0; k < row.size(); ++k) {
            if (widths.size() <= k)
                widths << 0;
            widths[k] = std::max(widths[k], row[k].size());
        }
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype k = 0; k < row.size(); ++k)
            line += k + 1 < row.size() ? row[k].leftJustified(widths[k] + 2) : row[k];
        text += line.trimmed() + QLatin1Char('\n');
    }
    return text.toUtf8();
}

// A cell quoted when it holds the separator, a quote or a line break.
QString csvCell(QString cell, QChar separator) {
    if (!cell.contains(separator) && !cell.contains(QRegularExpression(QStringLiteral("[\"\r\n]"))))
        return cell;
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

// A field as a CSV cell shows it: a text as it is, a number in digits, null empty.
QString cellText(const Json& value) {
    // The adapter by its link's name, the one fact of it that the database keeps.
    if (value.is_object())
        return cellText(value.value("link", Json()));
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return value.is_null() ? QString() : QString::fromStdString(value.dump());
}

} // namespace

QByteArray recordsTable(const QList<records::Record>& records) {
    QList<QStringList> rows{headsOf(words::kRecordsTableHeads)};
    for (const records::Record& record : records)
        rows << QStringList{localTime(record.time),
                            record.host,
                            record.operatorName,
                            record.batch,
                            record.adapter.isEmpty() ? record.port : record.adapter,
                            outcomeWords(record.outcome),
                            record.sha256.left(kShortSha),
                            QString::number(record.resent),
                            QString::number(record.ms),
                            record.clockDrift ? QString::asprintf("%+lld", *record.clockDrift)
                                              : QString(),
                            record.message};
    return aligned(rows);
}

QByteArray recordsJsonLines(const QList<records::Record>& records) {
    QByteArray text;
    for (const records::Record& record : records)
        text += jsonLine(recordJson(record));
    return text;
}

QByteArray recordsCsv(const QList<records::Record>& records, CsvFor form) {
    const QChar separator = form == CsvFor::Excel ? QLatin1Char(';') : QLatin1Char(',');
    QStringList head;
    const Json names = recordJson({});
    for (const auto& field : names.items())
        head << QString::fromStdString(field.key());
    QString text = head.join(separator) + QStringLiteral("\r\n");
    for (const records::Record& record : records) {
        QStringList cells;
        const Json fields = recordJson(record);
        for (const auto& field : fields.items())
            cells << csvCell(cellText(field.value()), separator);
        text += cells.join(separator) + QStringLiteral("\r\n");
    }
    return (form == CsvFor::Excel ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}

QByteArray summaryTable(const QList<records::DaySummary>& days) {
    QList<QStringList> rows{headsOf(words::kSummaryHeads)};
    for (const records::DaySummary& day : days) {
        QStringList failures;
        for (const auto& [message, count] : day.topFailures)
            failures << QStringLiteral("%1 (%2)").arg(message).arg(count);
        // The first-pass yield in whole percent, rounded down: 99.6 % is not 100 %.
        const int yield = day.devices > 0 ? day.firstPass * 100 / day.devices : 0;
        rows << QStringList{day.day.toString(Qt::ISODate),
                            day.station,
                            QString::number(day.devices),
                            QStringLiteral("%1 (%2 %)").arg(day.firstPass).arg(yield),
                            QString::number(day.written),
                            QString::number(day.verified),
                            QString::number(day.failed),
                            failures.join(QStringLiteral("; "))};
    }
    return aligned(rows);
}

} // namespace programmer::cli
