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
    int written = 0;
    int verified = 0;
    int failed = 0;
    // The three most common kinds of failure (failureKind), most common first, each with
    // its count.
    QList<std::pair<QString, int>> topFailures;
};

// The kind of a failure: its message without the names of the device's port, so that one
// fault of several adapters ("Порт /dev/ttyUSB0: устройство отключено", "Порт
// /dev/ttyUSB1: …") counts as one.
QString failureKind(const QString& message);

// The records by day and station, the newest day first, stations by name.
QList<DaySummary> summarize(const QList<Record>& records);

} // namespace programmer::records
