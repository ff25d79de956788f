#pragma once

#include "record.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace programmer::records {

// What one station did on one day (local time).
struct DaySummary {
    QDate day;
    QString station;
    int written = 0;  // attempts written
    int verified = 0; // ... written and read back
    int failed = 0;   // ... failed
    // Devices (by adapter, or by port where the adapter is not known) and those whose first
    // attempt of the day succeeded: the first-pass yield is firstPass / devices.
    int devices = 0;
    int firstPass = 0;
    // The three most common kinds of failure, most common first, each in the words of its
    // first record (failureKind) with its count. A kind is the record's failure code; a record
    // without one (made by an earlier version) counts by its words.
    QList<std::pair<QString, int>> topFailures;
};

// The kind of a failure: its message without the names of the device's port, so that one
// fault of several adapters ("Порт /dev/ttyUSB0: устройство отключено", "Порт
// /dev/ttyUSB1: …") counts as one.
QString failureKind(const QString& message);

// The records by day and station, the newest day first, stations by name.
QList<DaySummary> summarize(const QList<Record>& records);

} // namespace programmer::records
