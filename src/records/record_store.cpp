#include "record_store.h"

#include "schema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace programmer::records {
namespace {

const QString kColumns = QStringLiteral(
    "id, time_utc, host, process, adapter, port, source, sha256, outcome, message, resent, ms, "
    "clock_set, backup, previous_image, previous_sha256, version");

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
            record.version};
}

QDateTime timeOf(const QVariant& value) {
    const QString text = value.toString();
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODateWithMs);
}

Record recordOf(const QSqlQuery& query) {
    Record record;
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

} // namespace

QString storedTime(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

RecordStore::RecordStore(const Target& target) : m_connection(target) {
    prepareSchema(m_connection);
}

void RecordStore::add(const QList<Record>& records) {
    static const QString insert =
        QStringLiteral("INSERT INTO device_records (%1) VALUES "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                       "ON CONFLICT (id) DO NOTHING")
            .arg(kColumns);
    m_connection.begin();
    try {
        QSqlQuery query = m_connection.prepare(insert);
        for (const Record& record : records)
            m_connection.execute(query, valuesOf(record));
        m_connection.commit();
    } catch (...) {
        m_connection.rollback();
        throw;
    }
}

QList<Record> RecordStore::oldest(int count) {
    return recordsOf(m_connection.run(
        QStringLiteral("SELECT %1 FROM device_records ORDER BY seq LIMIT ?").arg(kColumns),
        {count}));
}

void RecordStore::remove(const QList<Record>& records) {
    m_connection.begin();
    try {
        QSqlQuery query =
            m_connection.prepare(QStringLiteral("DELETE FROM device_records WHERE id = ?"));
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
    // Fixed conditions, each with its value bound.
    QString sql = QStringLiteral("SELECT %1 FROM device_records WHERE 1 = 1").arg(kColumns);
    QVariantList values;
    if (filter.since.isValid()) {
        sql += QStringLiteral(" AND time_utc >= ?");
        values << storedTime(filter.since);
    }
    if (filter.until.isValid()) {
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
        values << likePattern(filter.sha256.toLower()) + QLatin1Char('%');
    }
    if (filter.failedOnly) {
        sql += QStringLiteral(" AND outcome = ?");
        values << kFailed;
    }
    sql += QStringLiteral(" ORDER BY time_utc DESC, seq DESC");
    return recordsOf(m_connection.run(sql, values));
}

} // namespace programmer::records
