#pragma once

#include "records/record.h"
#include "records/summary.h"

#include <QByteArray>
#include <QList>

namespace programmer::cli {

// The forms `programmer-cli records` prints its records in, each whole lines ending with "\n".

// An aligned table with a head line: local time, station, adapter, outcome, the image's
// hash (its first 12 digits), resends, duration and the failure.
QByteArray recordsTable(const QList<records::Record>& records);
// One JSON object a line, its keys in a fixed order; the earlier image as its hash only.
QByteArray recordsJsonLines(const QList<records::Record>& records);
// CSV for a spreadsheet (RFC 4180: a head line, quotes where needed, CRLF line ends).
// For a spreadsheet with Russian settings (--excel): a UTF-8 byte-order mark first and ";"
// between the cells, which such a spreadsheet opens as it is.
enum class CsvFor { Standard, Excel };
QByteArray recordsCsv(const QList<records::Record>& records, CsvFor form = CsvFor::Standard);
// Per day and station: written, verified, failed and the most common failures; a table.
QByteArray summaryTable(const QList<records::DaySummary>& days);

} // namespace programmer::cli
