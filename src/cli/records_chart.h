#pragma once

#include "records/record.h"

#include <QString>

#include <memory>

namespace programmer::cli {

class ChartTally;

// Why `path` cannot take a chart, checked before the records are read: its suffix is none of
// .png, .svg and .pdf (in any case), or it is the records' SQLite file `database` under any
// name (empty for a server). An empty string when it can.
QString chartFileError(const QString& path, const QString& database = {});

// The records as a quality engineer reads a line: the first-pass yield of each day, the most
// common failures, and how far the devices' clocks were off when the station set them. The
// records are added one at a time, so that a million of them need not be held at once; the
// picture is drawn once, into a PNG, SVG or PDF file by its suffix. Records with no more than
// RecordStore::findForChart reads are enough.
class RecordsChart {
public:
    RecordsChart();
    ~RecordsChart();
    RecordsChart(const RecordsChart&) = delete;
    RecordsChart& operator=(const RecordsChart&) = delete;

    void add(const records::Record& record);
    // Draws the records added into `path`; none draws a picture that says so. An empty
    // string, or why the file was not written (it is then left as it was). Text needs the
    // fonts of a QGuiApplication.
    QString save(const QString& path) const;

private:
    std::unique_ptr<ChartTally> m_tally;
};

} // namespace programmer::cli
