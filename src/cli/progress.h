#pragma once

#include "environment.h"

#include <QStringList>

#include <mutex>
#include <vector>

namespace programmer::cli {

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
