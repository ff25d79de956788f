/*
 * Maps Record objects to rows of the device_records table and back, for the spool, the records'
 * file and the server alike. Opening a store prepares the schema first, so the queries can count
 * on the columns being there. Writes run in a transaction of their own, undone as a whole on
 * failure. Reads turn a Filter into conditions with bound values, then either collect full records
 * or hand partial ones to a callback. Times are kept as text, which storedTime writes and timeOf
 * reads.
 */
#include "record_store.h"

#include "schema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace programmer::records {
namespace {

// This order is a contract: valuesOf binds in it, recordOf reads in it, and the insert in add has
// one question mark for each name. A new column has to go into all of them at the same position,
// as well as into a schema step.
const QString kColumns = QStringLiteral(
    "id, time_utc, host, process, adapter, port, source, sha256, outcome, message, resent, ms, "
    "clock_set, backup, previous_image, previous_sha256, version, failure, operator_name, batch, "
    "clock_drift");

QVariantList valuesOf(const Record& record) {
    return {record.id,
            storedTime(record.time),
            record.host,
            record.process,
            record.adapter,
            record.port,
            record.source,
            record.sha256,
            record.outcome,
            record.message,
            record.resent,
            record.ms,
            record.clockSet.isValid() ? storedTime(record.clockSet) : QString(),
            record.backup,
            record.previousImage,
            record.previousSha256,
            record.version,
            record.failure,
            record.operatorName,
            record.batch,
            record.clockDrift ? QVariant(*record.clockDrift) : QVariant()};
}

QDateTime timeOf(const QVariant& value) {
    // NULL and empty text both give an invalid time, which is how a clock that was not set comes
    // back.
    const QString text = value.toString();
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODateWithMs);
}

// What a chart of the records reads of each: when, where, which device (its port only where
// the adapter is not known), how it ended and why, and how far its clock was off.
const QString kChartColumns = QStringLiteral(
    "time_utc, host, adapter, CASE WHEN adapter IS NULL OR adapter = '' THEN port END, outcome, "
    "message, failure, clock_drift");

// A time as storedTime writes it, read by the positions of its digits: a chart reads a million
// of them, and the general reader takes several times as long. Any other text goes to timeOf.
QDateTime chartTimeOf(const QVariant& value) {
    const QString text = value.toString();
    // The zeros mark where a digit must stand; the other characters must match exactly.
    static const QString form = QStringLiteral("0000-00-00T00:00:00.000Z");
    if (text.size() != form.size())
        return timeOf(value);
    // Each separator moves on to the next number, so "2024-05-01T12:30:45.123Z" gives 2024, 5, 1,
    // 12, 30, 45 and 123. The final Z takes n to 7, past the array, but no digit follows it that
    // would be stored there.
    int numbers[7] = {};
    int n = 0;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        if (form[k] != QLatin1Char('0')) {
            if (c != form[k].unicode())
                return timeOf(value);
            ++n;
        } else if (c >= u'0' && c <= u'9')
            numbers[n] = numbers[n] * 10 + (c - u'0');
        else
            return timeOf(value);
    }
    const QDate date(numbers[0], numbers[1], numbers[2]);
    const QTime time(numbers[3], numbers[4], numbers[5], numbers[6]);
    // Digits in the right places can still be no date, such as month 13; the general reader then
    // decides what comes back.
    if (!date.isValid() || !time.isValid())
        return timeOf(value);
    return QDateTime(date, time, Qt::UTC);
}

Record recordOf(const QSqlQuery& query) {
    Record record;
    // Values are read by position, so these lines must stay in the order of kColumns.
    int k = 0;
    record.id = query.value(k++).toString();
    record.time = timeOf(query.value(k++));
    record.host = query.value(k++).toString();
    record.process = query.value(k++).toLongLong();
    record.adapter = query.value(k++).toString();
    record.port = query.value(k++).toString();
    record.source = query.value(k++).toString();
    record.sha256 = query.value(k++).toString();
    record.outcome = query.value(k++).toString();
    record.message = query.value(k++).toString();
    record.resent = query.value(k++).toInt();
    record.ms = query.value(k++).toLongLong();
    record.clockSet = timeOf(query.value(k++));
    record.backup = query.value(k++).toString();
    record.previousImage = query.value(k++).toByteArray();
    record.previousSha256 = query.value(k++).toString();
    record.version = query.value(k++).toString();
    record.failure = query.value(k++).toString();
    record.operatorName = query.value(k++).toString();
    record.batch = query.value(k++).toString();
    // toLongLong would turn NULL into 0, a clock that was exactly right, so the test for NULL
    // comes first.
    if (const QVariant drift = query.value(k++); !drift.isNull())
        record.clockDrift = drift.toLongLong();
    return record;
}

QList<Record> recordsOf(QSqlQuery&& query) {
    QList<Record> records;
    while (query.next())
        records << recordOf(query);
    return records;
}

// A pattern of * and ? as LIKE reads it, its own % _ and \ taken literally.
QString likePattern(const QString& wildcard) {
    // For example "FT_2*" becomes "FT\_2%": the underscore matches only itself and the star any
    // text. The conditions that use the pattern must name the backslash in ESCAPE, since SQLite
    // has no escape character by default.
    QString like;
    for (const QChar c : wildcard) {
        if (c == QLatin1Char('*'))
            like += QLatin1Char('%');
        else if (c == QLatin1Char('?'))
            like += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            like += QLatin1Char('\\') + c;
        else
            like += c;
    }
    return like;
}

// What follows WHERE for the records that `filter` lets through: fixed conditions, each with
// its value bound, added to `values`.
QString conditionsOf(const Filter& filter, QVariantList& values) {
    // A condition that is always true lets each further one start with AND, and an empty filter
    // still gives valid SQL. Each question mark is added together with its value, which keeps the
    // two in the same order.
    QString sql = QStringLiteral("1 = 1");
    if (filter.since.isValid()) {
        sql += QStringLiteral(" AND time_utc >= ?");
        values << storedTime(filter.since);
    }
    if (filter.until.isValid()) {
        // Both ends are included. Comparing the text works because storedTime gives both sides the
        // same fixed layout in UTC.
        sql += QStringLiteral(" AND time_utc <= ?");
        values << storedTime(filter.until);
    }
    if (!filter.station.isEmpty()) {
        sql += QStringLiteral(" AND host = ?");
        values << filter.station;
    }
    if (!filter.adapter.isEmpty()) {
        sql += QStringLiteral(" AND adapter LIKE ? ESCAPE '\\'");
        values << likePattern(filter.adapter);
    }
    if (!filter.sha256.isEmpty()) {
        sql += QStringLiteral(" AND sha256 LIKE ? ESCAPE '\\'");
        // The added % makes a beginning enough: "AB12" is searched as "ab12%". Only the filter is
        // put in lower case, so the stored hashes are expected to be so already.
        values << likePattern(filter.sha256.toLower()) + QLatin1Char('%');
    }
    for (const auto& [column, value] :
         {std::pair{QStringLiteral("operator_name"), filter.operatorName},
          std::pair{QStringLiteral("batch"), filter.batch}}) {
        if (value.isEmpty())
            continue;
        // The column name comes from the fixed list above; the operator's text goes in as a bound
        // value.
        sql += QStringLiteral(" AND %1 = ?").arg(column);
        values << value;
    }
    if (filter.failedOnly) {
        sql += QStringLiteral(" AND outcome = ?");
        values << kFailed;
    }
    return sql;
}

// The newest first.
const QString kSelectFiltered =
    QStringLiteral("SELECT %1 FROM device_records WHERE %2 ORDER BY time_utc DESC, seq DESC");

} // namespace

QString storedTime(const QDateTime& time) {
    // For example 14:30:05.250 at two hours ahead of UTC on 1 May 2024 is stored as
    // "2024-05-01T12:30:05.250Z". chartTimeOf and the comparisons in conditionsOf depend on this
    // layout, and so do rows already stored.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

RecordStore::RecordStore(const Target& target) : m_connection(target) {
    prepareSchema(m_connection);
}

void RecordStore::add(const QList<Record>& records) {
    static const QString insert =
        QStringLiteral("INSERT INTO device_records (%1) VALUES "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                       "ON CONFLICT (id) DO NOTHING")
            .arg(kColumns);
    m_connection.begin();
    try {
        // Prepared inside the transaction and used for all the records. An id that is already
        // there counts as success, which lets the delivery send a batch again.
        QSqlQuery query = m_connection.prepare(insert);
        for (const Record& record : records)
            m_connection.execute(query, valuesOf(record));
        m_connection.commit();
    } catch (...) {
        // Either the whole list is stored or none of it; the caller gets the first error.
        m_connection.rollback();
        throw;
    }
}

QList<Record> RecordStore::oldest(int count) {
    // seq is given by the database on insertion, so this is the order of storing, whatever the
    // records' own times say.
    return recordsOf(m_connection.run(
        QStringLiteral("SELECT %1 FROM device_records ORDER BY seq LIMIT ?").arg(kColumns),
        {count}));
}

void RecordStore::remove(const QList<Record>& records) {
    m_connection.begin();
    try {
        QSqlQuery query =
            m_connection.prepare(QStringLiteral("DELETE FROM device_records WHERE id = ?"));
        // Removal goes by id, not by range, so records stored since the batch was read stay. An id
        // that is no longer there deletes nothing and is no error.
        for (const Record& record : records)
            m_connection.execute(query, {record.id});
        m_connection.commit();
    } catch (...) {
        m_connection.rollback();
        throw;
    }
}

int RecordStore::count() {
    QSqlQuery query = m_connection.run(QStringLiteral("SELECT count(*) FROM device_records"));
    return query.next() ? query.value(0).toInt() : 0;
}

QList<Record> RecordStore::find(const Filter& filter) {
    QVariantList values;
    const QString conditions = conditionsOf(filter, values);
    // Both parts go in with one arg call, so nothing in the conditions is taken for a place
    // marker. seq settles the order of records with the same time.
    return recordsOf(m_connection.run(kSelectFiltered.arg(kColumns, conditions), values));
}

void RecordStore::forEachForChart(const Filter& filter,
                                  const std::function<void(const Record&)>& each) {
    QVariantList values;
    const QString conditions = conditionsOf(filter, values);
    // In the order they are stored: a chart does not need them sorted, and the table read
    // straight through is read faster than through the index of times.
    QSqlQuery query = m_connection.run(
        QStringLiteral("SELECT %1 FROM device_records WHERE %2").arg(kChartColumns, conditions),
        values);
    // One object serves all rows, so each field that is read must be assigned on every row, or a
    // value would carry over from the row before.
    Record record;
    while (query.next()) {
        int k = 0;
        record.time = chartTimeOf(query.value(k++));
        record.host = query.value(k++).toString();
        record.adapter = query.value(k++).toString();
        record.port = query.value(k++).toString();
        record.outcome = query.value(k++).toString();
        record.message = query.value(k++).toString();
        record.failure = query.value(k++).toString();
        const QVariant drift = query.value(k++);
        // An empty optional is assigned for NULL, to clear the drift of the previous row.
        record.clockDrift =
            drift.isNull() ? std::nullopt : std::optional<qint64>(drift.toLongLong());
        each(record);
    }
}

} // namespace programmer::records
