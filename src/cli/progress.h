#pragma once

#include "environment.h"

#include <QStringList>

#include <mutex>
#include <vector>

namespace programmer::cli {

// A port's progress as one line of a terminal `columns` wide, never wrapping:
// "PORT WHAT [####....] DONE/TOTAL"; a long port name is cut from the front, then the bar
// made shorter, and whatever is left cut at the edge; a name of `shortestPort` characters
// or fewer is kept whole (the bar is shortened instead).
QString progressLine(const QString& port, const QString& what, int done, int total, int columns,
                     int shortestPort = 0);
// "NAME: TEXT" as one such line: a long name cut from the front, then the text at the edge;
// TEXT alone without a name.
QString fittedLine(const QString& name, const QString& text, int columns);
// A name in at most `length` characters: a long one cut from the front, "…" in its place.
QString fittedName(const QString& name, int length);

// One-line progress bars with the byte count on stderr, one per port, redrawn in place.
// Shown only when stderr is a terminal and the user did not ask for quiet.
class ProgressBars {
public:
    ProgressBars(Console& console, const QStringList& ports, bool enabled);
    ~ProgressBars();
    ProgressBars(const ProgressBars&) = delete;
    ProgressBars& operator=(const ProgressBars&) = delete;

    // A new transfer on port `index` ("чтение", "запись"): the count starts again.
    void start(int index, const QString& what, int total);
    void step(int index);

private:
    void draw();
    QByteArray line(int index) const;

    struct Bar {
        QString port;
        QString what;
        int done = 0;
        int total = 0;
    };
    Console& m_console;
    bool m_enabled;
    std::vector<Bar> m_bars;
    std::mutex m_mutex;
    bool m_drawn = false;
    int m_interruptions = 0;
};

} // namespace programmer::cli
