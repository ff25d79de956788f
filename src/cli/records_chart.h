#pragma once

#include "records/record.h"

#include <QList>
#include <QString>

namespace programmer::cli {

// Why `path` cannot take a chart, checked before the records are read: its suffix is none of
// .png, .svg and .pdf (in any case), or it is the records' SQLite file `database` under any
// name (empty for a server). An empty string when it can.
QString chartFileError(const QString& path, const QString& database = {});

// Draws the records as a quality engineer reads a line: the first-pass yield of each day,
// the most common failures, and how far the devices' clocks were off when the station set
// them; into `path`, a PNG, SVG or PDF file by its suffix. An empty selection draws a picture
// that says so. An empty string, or why the file was not written (it is then left as it was).
// Text needs the fonts of a QGuiApplication.
QString drawRecordsChart(const QList<records::Record>& records, const QString& path);

} // namespace programmer::cli
