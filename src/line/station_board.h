#pragma once

#include "environment.h"

#include <QElapsedTimer>
#include <QString>

#include <map>
#include <mutex>

namespace programmer::cli {

// The station's adapters as the operator watches them on a terminal: one live line per
// adapter at the bottom of stderr, redrawn in place (waiting, writing n/256, reading back,
// done, failed and why), done green and failed red where colour is wanted, with the devices'
// outcome lines scrolling above it. When stderr is not a terminal it draws nothing and the
// outcome lines are all there is. Used by the threads of all adapters at once.
class StationBoard {
public:
    StationBoard(Console& console, bool live);
    StationBoard(const StationBoard&) = delete;
    StationBoard& operator=(const StationBoard&) = delete;

    bool isLive() const { return m_live; }
    // The adapter's line says `text`.
    void show(const QString& adapter, const QString& text, Tone tone = Tone::Plain);
    // The adapter's line shows a transfer: "запись [###...] 120/256". Drawn at most every
    // kRedrawMs, and at its end.
    void progress(const QString& adapter, const QString& what, int done, int total);
    // The line above the adapters' lines (the running counts).
    void setHeading(const QString& heading);
    // An outcome line on stdout, above the live lines.
    void print(const QString& line, Tone tone);
    // Leaves the lines as they stand; what follows is written below them.
    void close();

private:
    struct Row {
        QString text; // a state, or the transfer's name
        Tone tone = Tone::Plain;
        int done = -1; // a transfer's bytes; -1: the row is a state
        int total = 0;
    };
    QByteArray rowText(const QString& adapter, const Row& row, int nameWidth) const;
    void draw();        // with m_mutex held
    QByteArray erase(); // with m_mutex held: back to the first line, cleared below

    Console& m_console;
    bool m_live;
    std::mutex m_mutex;
    QString m_heading;
    std::map<QString, Row> m_rows; // adapters by name
    int m_drawnRows = 0;
    int m_writesSeen = 0;
    QElapsedTimer m_sinceDraw;
};

} // namespace programmer::cli
