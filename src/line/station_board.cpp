#include "station_board.h"

#include "progress.h"

#include <algorithm>

namespace programmer::cli {
namespace {

// A transfer's line is redrawn at most this often: eight adapters at once stay cheap on a
// slow terminal.
constexpr int kRedrawMs = 100;
// Characters kept for an adapter's state ("записано и проверено, часы установлены" is 38),
// and the fewest of its name.
constexpr int kStateRoom = 40;
constexpr int kShortestName = 12;

} // namespace

StationBoard::StationBoard(Console& console, bool live)
    : m_console(console), m_live(live && console.terminal()) {
    m_sinceDraw.start();
}

void StationBoard::show(const QString& adapter, const QString& text, Tone tone) {
    if (!m_live)
        return;
    const std::lock_guard lock(m_mutex);
    m_rows[adapter] = {text, tone, -1, 0};
    draw();
}

void StationBoard::progress(const QString& adapter, const QString& what, int done, int total) {
    if (!m_live)
        return;
    const std::lock_guard lock(m_mutex);
    Row& row = m_rows[adapter];
    const bool fresh = row.done < 0 || row.text != what;
    row = {what, Tone::Plain, done, total};
    if (fresh || done == total || m_sinceDraw.elapsed() >= kRedrawMs)
        draw();
}

void StationBoard::setHeading(const QString& heading) {
    if (!m_live)
        return;
    const std::lock_guard lock(m_mutex);
    m_heading = heading;
    draw();
}

void StationBoard::print(const QString& line, Tone tone) {
    const std::lock_guard lock(m_mutex);
    if (!m_live) {
        m_console.out(line, tone);
        return;
    }
    m_console.errRedraw(erase());
    m_console.out(line, tone);
    m_drawnRows = 0;
    draw();
}

void StationBoard::close() {
    const std::lock_guard lock(m_mutex);
    m_live = false;
}

// The adapter's name cut or padded to `nameWidth`, so that the states stand in one column.
QByteArray StationBoard::rowText(const QString& adapter, const Row& row, int nameWidth) const {
    const int columns = m_console.columns();
    const QString name = (fittedName(shownSafely(adapter), nameWidth) + QLatin1Char(':'))
                             .leftJustified(nameWidth + 1);
    const QString state = shownSafely(row.text);
    const QString text =
        row.done >= 0 ? progressLine(name, state, row.done, row.total, columns, int(name.size()))
                      : fittedLine({}, name + QLatin1Char(' ') + state, columns);
    return inTone(text.toUtf8(), row.tone, m_console.env().errColours);
}

QByteArray StationBoard::erase() {
    // Output of others since the last draw stands below the lines: they are drawn afresh
    // under it rather than over it.
    if (m_drawnRows == 0 || m_console.writes() != m_writesSeen)
        return "\r";
    // The cursor stands at the start of the line below the board.
    return "\x1b[" + QByteArray::number(m_drawnRows) + "A\r\x1b[J";
}

void StationBoard::draw() {
    if (!m_live)
        return;
    QByteArray text = erase();
    // Names take at most half the line and leave room for a state: the end of a long one
    // tells adapters apart.
    int nameWidth = 0;
    for (const auto& [adapter, row] : m_rows)
        nameWidth = std::max(nameWidth, int(shownSafely(adapter).size()));
    nameWidth = std::min({nameWidth, m_console.columns() / 2,
                          std::max(m_console.columns() - kStateRoom, kShortestName)});
    const bool heading = !m_heading.isEmpty();
    if (heading)
        text += fittedLine({}, m_heading, m_console.columns()).toUtf8() + '\n';
    for (const auto& [adapter, row] : m_rows)
        text += rowText(adapter, row, nameWidth) + '\n';
    m_drawnRows = int(m_rows.size()) + (heading ? 1 : 0);
    m_console.errRedraw(text);
    m_writesSeen = m_console.writes();
    m_sinceDraw.restart();
}

} // namespace programmer::cli
