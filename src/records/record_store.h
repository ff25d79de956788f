#pragma once

#include "connection.h"
#include "record.h"

#include <QDateTime>
#include <QList>

namespace programmer::records {

// Which records `programmer-cli records` lists; what is empty does not filter.
struct Filter {
    QDateTime since; // from this moment on
    QDateTime until; // up to this moment, included
    QString station; // the host name
    QString adapter; // the adapter's link name; * and ? stand for any text and one character
    QString sha256;  // the image's hash or its beginning
    QString operatorName;
    QString batch;
    bool failedOnly = false;
};

// The records of one database, through a connection of the calling thread. Opening checks
// the schema and brings it up to date (prepareSchema). Throws RecordsError.
class RecordStore {
public:
    explicit RecordStore(const Target& target);

    const Target& target() const { return m_connection.target(); }

    // Stores the records in one transaction, durably on an SQLite file; a record whose id is
    // stored already is left as it is.
    void add(const QList<Record>& records);
    // The first `count` records in the order they were stored; and their removal.
    QList<Record> oldest(int count);
    void remove(const QList<Record>& records);
    int count();

    // The records that `filter` lets through, newest first.
    QList<Record> find(const Filter& filter);
    // The same records with only what a chart of them needs: time, host, adapter, port,
    // outcome, message, failure and clockDrift; the other fields are left empty. Reading
    // fewer columns makes a million records several times faster.
    QList<Record> findForChart(const Filter& filter);

private:
    Connection m_connection;
};

// The time as records keep it: UTC to the millisecond, so that text order is time order.
QString storedTime(const QDateTime& time);

} // namespace programmer::records
