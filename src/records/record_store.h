#pragma once

#include "connection.h"
#include "record.h"

#include <QDateTime>
#include <QList>

#include <functional>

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
    // The same records, in no particular order, with only what a chart of them needs: time,
    // host, adapter (port only where the adapter is not known), outcome, message, failure and
    // clockDrift; the other fields are left empty. Each is handed to `each` as it is read (the
    // reference holds until the next), so that a chart of a million records need not hold
    // them.
    void forEachForChart(const Filter& filter, const std::function<void(const Record&)>& each);

private:
    Connection m_connection;
};

// The time as records keep it: UTC to the millisecond, so that text order is time order.
QString storedTime(const QDateTime& time);

} // namespace programmer::records
