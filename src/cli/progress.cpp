#include "progress.h"

namespace programmer::cli {
namespace {

constexpr int kWidth = 32; // characters of the bar itself

} // namespace

ProgressBars::ProgressBars(Console& console, const QStringList& ports, bool enabled)
    : m_console(console), m_enabled(enabled && console.terminal()) {
    for (const QString& port : ports)
        m_bars.push_back({port, {}, 0, 0});
}

ProgressBars::~ProgressBars() {
    if (m_enabled && m_drawn && m_interruptions == m_console.interruptions())
        m_console.errBytes("\n");
}

void ProgressBars::start(int index, const QString& what, int total) {
    if (!m_enabled)
        return;
    const std::lock_guard lock(m_mutex);
    m_bars[std::size_t(index)] = {m_bars[std::size_t(index)].port, what, 0, total};
    draw();
}

void ProgressBars::step(int index) {
    if (!m_enabled)
        return;
    const std::lock_guard lock(m_mutex);
    Bar& bar = m_bars[std::size_t(index)];
    ++bar.done;
    // A redraw per eight bytes and at the end keeps a slow terminal out of the way.
    if (bar.done % 8 == 0 || bar.done == bar.total)
        draw();
}

QByteArray ProgressBars::line(int index) const {
    const Bar& bar = m_bars[std::size_t(index)];
    const int filled = bar.total > 0 ? bar.done * kWidth / bar.total : 0;
    return QStringLiteral("%1 %2 [%3%4] %5/%6")
        .arg(bar.port, bar.what, QString(filled, QLatin1Char('#')),
             QString(kWidth - filled, QLatin1Char('.')))
        .arg(bar.done, 3)
        .arg(bar.total)
        .toUtf8();
}

// All bars again, in place: back to the first bar's line, then each line cleared and
// written. The cursor stays at the end of the last bar. After other output ended their
// line, they are drawn afresh below it.
void ProgressBars::draw() {
    if (m_interruptions != m_console.interruptions()) {
        m_interruptions = m_console.interruptions();
        m_drawn = false;
    }
    QByteArray text;
    const int count = int(m_bars.size());
    if (m_drawn && count > 1)
        text += "\x1b[" + QByteArray::number(count - 1) + "A";
    for (int i = 0; i < count; ++i) {
        text += "\r\x1b[2K" + line(i);
        if (i + 1 < count)
            text += '\n';
    }
    m_drawn = true;
    m_console.errBytes(text);
}

} // namespace programmer::cli
