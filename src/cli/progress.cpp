#include "progress.h"

#include <algorithm>

namespace programmer::cli {
namespace {

constexpr int kWidth = 32;        // characters of the bar itself
constexpr int kNarrowest = 8;     // ... on a narrow terminal
constexpr int kShortestPort = 12; // characters of a port's name kept, "…" included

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

namespace {

// A port's name cut to its last `length` characters, "…" in front: the end of a name under
// /dev/serial/by-id tells adapters apart.
QString portShown(const QString& port, int length) {
    if (port.size() <= length)
        return port;
    return QStringLiteral("…") + port.right(std::max(length - 1, 1));
}

} // namespace

QString progressLine(const QString& portName, const QString& what, int done, int total, int columns,
                     int shortestPort) {
    const int room = columns - 1; // the last column would wrap on some terminals
    const auto text = [&](const QString& port, int width) {
        const int filled = total > 0 ? done * width / total : 0;
        return QStringLiteral("%1 %2 [%3%4] %5/%6")
            .arg(port, what, QString(filled, QLatin1Char('#')),
                 QString(width - filled, QLatin1Char('.')))
            .arg(done, 3)
            .arg(total);
    };
    const int fixed = int(text({}, 0).size());
    int width = kWidth;
    QString port = portName;
    if (fixed + port.size() + width > room)
        port = portShown(portName, std::max({room - fixed - width, kShortestPort, shortestPort}));
    if (fixed + port.size() + width > room)
        width = std::max(room - fixed - int(port.size()), kNarrowest);
    return text(port, width).left(room);
}

QString fittedName(const QString& name, int length) {
    return portShown(name, length);
}

QString fittedLine(const QString& name, const QString& text, int columns) {
    const int room = columns - 1;
    if (name.isEmpty())
        return text.left(room);
    const int fixed = int(text.size()) + 2;
    const QString shown =
        fixed + name.size() > room ? portShown(name, std::max(room - fixed, kShortestPort)) : name;
    return QStringLiteral("%1: %2").arg(shown, text).left(room);
}

QByteArray ProgressBars::line(int index) const {
    const Bar& bar = m_bars[std::size_t(index)];
    return progressLine(bar.port, bar.what, bar.done, bar.total, m_console.columns()).toUtf8();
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
