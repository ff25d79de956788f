/*
 * Turns a Sheet into the list of blocks that SheetDocument spreads over pages. Each builder first
 * measures its text with the font and width it will draw with, then returns a Block holding that
 * height and a closure that paints the piece later, at whatever top the layout gives it. The
 * closures capture by value, so they keep what they draw after the builder has returned. The
 * layout places the next block by the height alone, so a change to what a closure draws needs the
 * same change in the height worked out above it. The keep flags and continued headings set here
 * decide where pages may break and what a new page repeats.
 */
#include "sheet_blocks.h"

#include "geometry.h"
#include "page_style.h"
#include "sheet_texts.h"

#include "image/captions.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <map>

namespace programmer::sheet {

namespace {

using style::Font;
// Used both for measuring in textHeight and as the default for drawing, so that a text wraps at
// the same places in both.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The rectangle is practically endless downwards, so only `width` limits the text and the height
// that comes back is that of all its wrapped lines.
double textHeight(const QFont& font, double width, const QString& text) {
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), kTextFlags, text).height();
}

// For rows that hold one line and do not wrap; wrapped text is measured with textHeight instead.
double lineHeight(Font kind) {
    return QFontMetricsF(style::font(kind)).lineSpacing();
}

// Leaves its own font and a black kLine pen set on the painter, so code that draws lines after a
// text has to set its pen again.
void drawText(QPainter& p, Font kind, const QRectF& box, const QString& text,
              int flags = kTextFlags) {
    p.setFont(style::font(kind));
    p.setPen(style::pen(style::kLine));
    p.drawText(box, flags, text);
}

// A paragraph at `indent`, wrapped to the content width.
Block textBlock(const QString& text, Font kind, double indent, double after = 0,
                bool keep = false) {
    // The indent comes off the width, so the right edge stays put: an indent of 50 leaves 1750 of
    // the 1800 units.
    const double width = style::kContentWidth - indent;
    const double height = textHeight(style::font(kind), width, text);
    // `after` counts in the block's height but nothing is drawn there, which makes it the gap
    // below the paragraph. The text's box gets one unit more than was measured, as slack for
    // rounding.
    return {height + after, keep, [=](QPainter& p, double top) {
                drawText(p, kind, QRectF(indent, top, width, height + 1), text);
            }};
}

// Draws nothing and only takes up height; the page may break on either side of it.
Block space(double height) {
    return {height, false, [](QPainter&, double) {}};
}

// A section heading with a rule under it.
Block sectionHeading(const QString& text) {
    const double height = lineHeight(Font::Section);
    // The two gaps are the space above the text and the strip below it, in which the rule lies 4
    // units under the line. The block keeps with the next one, so a heading is not left alone at
    // the foot of a page.
    return {height + 2 * style::kGap, true, [=](QPainter& p, double top) {
                const double y = top + style::kGap;
                drawText(p, Font::Section, QRectF(0, y, style::kContentWidth, height), text);
                p.setPen(style::pen(style::kThin));
                p.drawLine(QPointF(0, y + height + 4),
                           QPointF(style::kContentWidth, y + height + 4));
            }};
}

// The title and the head in two columns: source and date left, hash and version right.
Block headBlock(const Sheet& sheet) {
    const double titleHeight = lineHeight(Font::Title);
    const double row = lineHeight(Font::Small);
    const double height = titleHeight + 2 * row + style::kGap;
    // `sheet` is a reference, but capturing it by value copies the Sheet itself into the closure.
    return {height, false, [=](QPainter& p, double top) {
                drawText(p, Font::Title, QRectF(0, top, style::kContentWidth, titleHeight),
                         sheet.title);
                const double half = style::kContentWidth / 2;
                const QFontMetricsF metrics(style::font(Font::Small));
                // Entries fill the left column first: 0 and 1 go left, 2 and 3 right. Entry 2, for
                // example, gets column 2 / 2 = 1 and row 2 % 2 = 0, so it stands at x 900 in the
                // upper row. Two rows are all the height allows for, and a fifth entry would start
                // at x 1800, past the content.
                for (int i = 0; i < sheet.head.size(); ++i) {
                    const QRectF box((i / 2) * half, top + titleHeight + (i % 2) * row, half - 20,
                                     row);
                    // Cutting in the middle keeps the start and the end of a long entry readable
                    // within the 880 units of its column.
                    const QString text =
                        metrics.elidedText(sheet.head[i], Qt::ElideMiddle, box.width());
                    // Passed without the word wrap of the default flags, since each entry has just
                    // one row.
                    drawText(p, Font::Small, box, text, Qt::AlignLeft | Qt::AlignTop);
                }
                p.setPen(style::pen(style::kThick));
                // The rule is 8 units thick around this line, so 6 units up from the bottom keeps
                // it inside the block.
                const double y = top + height - 6;
                p.drawLine(QPointF(0, y), QPointF(style::kContentWidth, y));
            }};
}

// The box of values the device will not hold: a heavy frame, open at the top or the bottom
// where the box goes on from or onto another page.
constexpr double kBoxPad = 30;
// The width left for text between the paddings: 1800 - 2 * 30 = 1740.
constexpr double kBoxWidth = style::kContentWidth - 2 * kBoxPad;

// The frame of one piece of the box from `top` to `bottom`: its sides, and its top edge (the
// box's heading) or its bottom edge (the last value, or the foot of a page). The sides of a
// piece below another start a unit higher, so that they leave no seam.
void boxFrame(QPainter& p, double top, double bottom, bool closedTop, bool closedBottom) {
    const double right = style::kContentWidth;
    // The pen is 16 units wide and centred on the line, so the frame reaches 8 units past the
    // content width on both sides.
    p.setPen(style::pen(style::kThick * 2));
    p.setBrush(Qt::NoBrush);
    // The polylines are left open on purpose of the missing edge: three sides are drawn, not four.
    // `closedTop` is tested first, so a piece asked to close both ends would get no bottom edge;
    // the callers close one end at most.
    if (closedTop)
        p.drawPolyline(QPolygonF{{0, bottom}, {0, top}, {right, top}, {right, bottom}});
    else if (closedBottom)
        p.drawPolyline(QPolygonF{{0, top - 1}, {0, bottom}, {right, bottom}, {right, top - 1}});
    else {
        p.drawLine(QPointF(0, top - 1), QPointF(0, bottom));
        p.drawLine(QPointF(right, top - 1), QPointF(right, bottom));
    }
}

// The top of the box with its heading.
Block boxHeading(const QString& text) {
    const double heading = textHeight(style::font(Font::BodyBold), kBoxWidth, text);
    const double height = kBoxPad + heading + 10;
    // The frame is exactly as high as the block, with no gap after it, so its sides run on into
    // the first value's piece. Keeping with the next block holds the heading and the first value
    // together.
    return {height, true, [=](QPainter& p, double top) {
                boxFrame(p, top, top + height, true, false);
                drawText(p, Font::BodyBold, QRectF(kBoxPad, top + kBoxPad, kBoxWidth, heading + 1),
                         text);
            }};
}

// The box as its heading and a block per value, so that a long list goes on over pages
// with the heading again on top; the last value closes the box.
QList<Block> unheldBlocks(const QList<UnheldValue>& values) {
    // One heading block is built and shared by the values' rows, as they all repeat the same one.
    const auto continued =
        std::make_shared<const Block>(boxHeading(texts::continued(texts::unheldHeading())));
    const double width = kBoxWidth - style::kIndent;
    // With no values the frame would stay open at the bottom, so sheetBlocks calls this for a
    // non-empty list only.
    QList<Block> blocks{boxHeading(texts::unheldHeading())};
    for (qsizetype i = 0; i < values.size(); ++i) {
        const UnheldValue& v = values[i];
        const QString line = texts::unheldLine(v.captions, v.text, v.held, v.reason);
        const double lineHeight = textHeight(style::font(Font::Small), width, line);
        const bool last = i + 1 == values.size();
        const double frameHeight = lineHeight + (last ? kBoxPad : 0);
        // Rows do not keep with the next one, which is what lets a long list break between any two
        // values.
        Block row{frameHeight + (last ? style::kGap : 0), false, [=](QPainter& p, double top) {
                      boxFrame(p, top, top + frameHeight, false, last);
                      drawText(p, Font::Small,
                               QRectF(kBoxPad + style::kIndent, top, width, lineHeight + 1), line);
                  }};
        row.continuedHeading = continued;
        if (!last) {
            // Called by the layout only when this row ends a page. It starts a unit above the
            // row's end to overlap the sides already drawn, and adds the padding and the bottom
            // edge. The last row needs none of this, as it closes itself.
            row.closeAtPageEnd = [](QPainter& p, double bottom) {
                boxFrame(p, bottom - 1, bottom + kBoxPad, false, true);
            };
            // Must match the height that closeAtPageEnd draws below the row; the layout keeps this
            // much room free, and without it the edge would fall below the content area.
            row.closingHeight = kBoxPad;
        }
        blocks << row;
    }
    return blocks;
}

// Diagonal lines `spacing` apart across `box`: drawn as lines, not as a pattern brush, so
// that they look the same in a PDF, on paper and in a picture.
void hatch(QPainter& p, const QRectF& box, double spacing) {
    // Saving and restoring keeps the clip and the thin pen from leaking into the caller's drawing.
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.setPen(style::pen(style::kThin));
    // Each line rises to the right at 45 degrees, from the bottom edge to the top. Starting one
    // box height to the left covers the upper left corner, and the clip cuts off what sticks out.
    // A box 40 wide and 20 high with a spacing of 5 gets 12 lines, from x -20 to 35. The spacing
    // must be above 0, or the loop does not end.
    for (double x = box.left() - box.height(); x < box.right(); x += spacing)
        p.drawLine(QPointF(x, box.bottom()), QPointF(x + box.height(), box.top()));
    p.restore();
}

// A level as a square that reads without colour (filled for 1, empty for 0, hatched for Z)
// and the level itself beside it, as text.
void drawLevel(QPainter& p, const QRectF& cell, const QString& level) {
    const double side = cell.height() * 0.6;
    // The square takes 60 % of the cell's height, centred vertically: in a cell 100 high it is 60
    // wide and starts 20 below the top.
    const QRectF square(cell.left() + 30, cell.center().y() - side / 2, side, side);
    p.setPen(style::pen(style::kLine));
    // Any text other than "1" or "Z" gives an empty square, with the text beside it telling what
    // it is.
    p.setBrush(level == QLatin1String("1") ? QBrush(Qt::black) : QBrush());
    if (level == QLatin1String("Z"))
        hatch(p, square, side / 4);
    // Drawn after the hatching, so the outline covers the ends of its lines; hatch has restored
    // the kLine pen by then.
    p.drawRect(square);
    p.setBrush(Qt::NoBrush);
    // The 55 is the 30 units before the square plus the 25 after it, so the text's box ends at the
    // cell's right edge.
    drawText(p, Font::BodyBold,
             QRectF(square.right() + 25, cell.top(), cell.width() - side - 55, cell.height()),
             level, Qt::AlignLeft | Qt::AlignVCenter);
}

// The outputs' levels in the three states, then each state's duration and notes.
Block statesBlock(const Sheet& sheet) {
    constexpr double labelWidth = 260;
    const double columnWidth = (style::kContentWidth - labelWidth) / 3;
    const double headRow = lineHeight(Font::BodyBold) + 20;
    const double levelRow = lineHeight(Font::Body) + 22;
    // The tallest notes of the columns set the height of the common bottom row; it stays 0 when no
    // column has a duration or notes.
    double notesHeight = 0;
    for (const StateColumn& column : sheet.states) {
        QStringList lines = column.notes;
        if (!column.duration.isEmpty())
            lines.prepend(column.duration);
        if (!lines.isEmpty())
            notesHeight =
                std::max(notesHeight, textHeight(style::font(Font::Small), columnWidth - 40,
                                                 lines.join(QLatin1Char('\n'))) +
                                          20);
    }
    const double tableHeight = headRow + 4 * levelRow + notesHeight;
    return {tableHeight + style::kGap, false, [=](QPainter& p, double top) {
                // The table is fixed at three states and four outputs, here and in the height
                // above. The sheet must supply that many states, levels and output rows, as they
                // are read by index without a check.
                for (int c = 0; c < 3; ++c) {
                    const StateColumn& column = sheet.states[c];
                    const double x = labelWidth + c * columnWidth;
                    drawText(p, Font::BodyBold, QRectF(x + 20, top, columnWidth - 20, headRow),
                             column.caption, Qt::AlignLeft | Qt::AlignVCenter);
                    for (int n = 0; n < 4; ++n)
                        drawLevel(p, QRectF(x, top + headRow + n * levelRow, columnWidth, levelRow),
                                  column.levels[n]);
                    // Has to build the same lines, for the same width, as the measuring loop
                    // above, or the text outgrows the row reserved for it.
                    QStringList lines = column.notes;
                    if (!column.duration.isEmpty())
                        lines.prepend(column.duration);
                    drawText(p, Font::Small,
                             QRectF(x + 20, top + headRow + 4 * levelRow + 10, columnWidth - 40,
                                    notesHeight),
                             lines.join(QLatin1Char('\n')));
                }
                for (int n = 0; n < 4; ++n)
                    drawText(p, Font::Body,
                             QRectF(0, top + headRow + n * levelRow, labelWidth, levelRow),
                             sheet.outputRows[n], Qt::AlignLeft | Qt::AlignVCenter);
                // The grid comes last and needs its own pen and brush, since the texts and squares
                // have changed them.
                p.setPen(style::pen(style::kThin));
                p.setBrush(Qt::NoBrush);
                // Five lines for four rows: one above each, and the last one parts the levels from
                // the notes.
                for (int n = 0; n <= 4; ++n) {
                    const double y = top + headRow + n * levelRow;
                    p.drawLine(QPointF(0, y), QPointF(style::kContentWidth, y));
                }
                for (int c = 0; c < 3; ++c) {
                    const double x = labelWidth + c * columnWidth;
                    p.drawLine(QPointF(x, top), QPointF(x, top + tableHeight));
                }
            }};
}

// Output lines: the text; for pulses also their numbers, and their trace on the right on an
// axis shared by the outputs of one event, which closes with the axis itself.
constexpr double kTraceLeft = 1150;
// 1800 - 1150 - 60 = 590; the 60 units on the right leave room for the axis's unit.
constexpr double kTraceWidth = style::kContentWidth - kTraceLeft - 60;
constexpr double kMinPulsePeriod = 12; // 1.2 mm: closer pulses are drawn as a band

QList<Block> outputBlocks(const QList<OutputLine>& outputs, double indent) {
    // A first pass finds the longest pulse train, so that all traces of the event share one time
    // scale. It stays 0 when no output pulses, and then no axis is drawn.
    double axisMs = 0;
    for (const OutputLine& out : outputs)
        if (out.pulses)
            axisMs = std::max(axisMs, geometry::trainLength(*out.pulses));
    QList<Block> blocks;
    const double body = lineHeight(Font::Body);
    const double small = lineHeight(Font::Small);
    for (const OutputLine& out : outputs) {
        if (!out.pulses) {
            // Plain outputs also keep with the next block, so that they stay with the rest of the
            // event.
            blocks << textBlock(out.text, Font::Body, indent, 0, true);
            continue;
        }
        const double height = body + small + 16;
        const PulseTrain train = *out.pulses;
        blocks << Block{
            height, true, [=](QPainter& p, double top) {
                // Ends the text 30 units before the trace: at an indent of 100 it is 1020 wide and
                // stops at x 1120.
                const double width = kTraceLeft - indent - 30;
                drawText(p, Font::Body, QRectF(indent, top, width, body), out.text,
                         Qt::AlignLeft | Qt::AlignTop);
                drawText(p, Font::Small, QRectF(indent, top + body, width, small), out.detail,
                         Qt::AlignLeft | Qt::AlignTop);
                // Inset by 14 units above and below, so that the traces of neighbouring outputs do
                // not touch.
                const QRectF box(kTraceLeft, top + 14, kTraceWidth, height - 28);
                p.setPen(style::pen(style::kThin, style::midGrey()));
                p.drawLine(QPointF(box.left(), box.bottom()), QPointF(box.right(), box.bottom()));
                p.setPen(style::pen(style::kLine));
                if (geometry::pulsesResolved(train, box.width(), axisMs, kMinPulsePeriod)) {
                    p.setBrush(Qt::NoBrush);
                    p.drawPolyline(geometry::pulseTrace(train, box, axisMs));
                } else {
                    // The pulses are too close to draw one by one, so a hatched rectangle stands
                    // for the train, and a line along the base carries on from its end to the end
                    // of the axis.
                    const QRectF band = geometry::pulseBand(train, box, axisMs);
                    hatch(p, band, 12);
                    p.setPen(style::pen(style::kLine));
                    p.drawRect(band);
                    p.drawLine(band.bottomRight(), box.bottomRight());
                }
            }};
    }
    // The check also keeps the tick positions below from dividing by 0.
    if (axisMs > 0) {
        const double height = small + 30;
        blocks << Block{
            height, false, [=](QPainter& p, double top) {
                p.setPen(style::pen(style::kThin));
                const double y = top + 8;
                p.drawLine(QPointF(kTraceLeft, y), QPointF(kTraceLeft + kTraceWidth, y));
                const QList<double> ticks = geometry::axisTicks(axisMs, 5);
                for (const double t : ticks) {
                    // A tick at 200 on an axis of 500 lies 200 / 500 * 590 = 236 units along, at x
                    // 1386.
                    const double x = kTraceLeft + t / axisMs * kTraceWidth;
                    // Set anew for each tick, because the label of the one before has left the
                    // text pen.
                    p.setPen(style::pen(style::kThin));
                    p.drawLine(QPointF(x, y), QPointF(x, y + 14));
                    drawText(p, Font::Small, QRectF(x - 100, y + 14, 200, small),
                             QString::number(t, 'g', 10), Qt::AlignHCenter | Qt::AlignTop);
                }
                drawText(p, Font::Small,
                         QRectF(kTraceLeft + kTraceWidth + 10, y - small / 2, 60, small),
                         QString::fromUtf8(image::captions::kMilliseconds.data(),
                                           qsizetype(image::captions::kMilliseconds.size())),
                         Qt::AlignLeft | Qt::AlignVCenter);
            }};
    }
    // The other blocks all keep with the next, which ties the outputs and their axis into one run.
    // Clearing the flag on the last ends the run here; otherwise it would pull in whatever follows
    // the event. The check is needed because last() requires a non-empty list.
    if (!blocks.isEmpty())
        blocks.last().keepWithNext = false;
    return blocks;
}

// The blocks of a part after its heading name `heading` as what a page they start repeats.
void continueUnder(QList<Block>& blocks, const Block& heading) {
    // One copy of the heading serves all the blocks. Only its height and drawing are used when it
    // is repeated, so its keep flag does not matter.
    const auto shared = std::make_shared<const Block>(heading);
    for (Block& block : blocks)
        block.continuedHeading = shared;
}

QList<Block> inputBlocks(const InputSection& input) {
    QList<Block> body;
    for (const QString& fact : input.facts)
        body << textBlock(fact, Font::Body, style::kIndent);
    for (const EventEntry& event : input.events) {
        // An event with outputs keeps with them, so event, outputs and axis move to a new page as
        // one run if they fit on one.
        body << textBlock(event.text, Font::Body, style::kIndent, 0, !event.outputs.isEmpty());
        body << outputBlocks(event.outputs, 2 * style::kIndent);
    }
    if (!input.idle.isEmpty())
        body << textBlock(input.idle, Font::Body, style::kIndent);
    // Applied before the heading and the closing space are added, so those two do not repeat the
    // heading when they start a page.
    continueUnder(body, textBlock(texts::continued(input.title), Font::Heading, 0, 6));
    return QList<Block>{textBlock(input.title, Font::Heading, 0, 6, true)} + body +
           QList<Block>{space(style::kGap / 2)};
}

// The week chart: a column per day, 0 h to 24 h down, a numbered marker per alarm and day.
Block weekChartBlock(const Sheet& sheet) {
    constexpr double axisWidth = 120;
    constexpr double chartHeight = 560;
    constexpr double radius = 19;
    const double headRow = lineHeight(Font::BodyBold) + 10;
    const double small = lineHeight(Font::Small);
    // Half a text line is added below the chart because the 24:00 label is centred on its bottom
    // edge and hangs over it.
    const double height = headRow + chartHeight + small / 2 + style::kGap;
    return {height, false, [=](QPainter& p, double top) {
                const QRectF chart(axisWidth, top + headRow, style::kContentWidth - axisWidth,
                                   chartHeight);
                // The weekend's columns lightly shaded; the hours every 3 h.
                for (int d = 5; d < 7; ++d)
                    p.fillRect(geometry::dayColumn(chart, d), style::lightGrey());
                // Drawn after the shading, so the lines stay visible on it. Hours 0 and 24 give h
                // % 24 = 0 and get the stronger black line of the chart's edge; 6 h lies 560 * 6 /
                // 24 = 140 units down.
                for (int h = 0; h <= 24; h += 3) {
                    const double y = chart.top() + chart.height() * h / 24;
                    p.setPen(style::pen(h % 24 ? style::kThin : style::kLine,
                                        h % 24 ? style::midGrey() : Qt::black));
                    p.drawLine(QPointF(chart.left(), y), QPointF(chart.right(), y));
                    drawText(p, Font::Small, QRectF(0, y - small / 2, axisWidth - 15, small),
                             QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')),
                             Qt::AlignRight | Qt::AlignVCenter);
                }
                for (int d = 0; d < 7; ++d) {
                    const QRectF column = geometry::dayColumn(chart, d);
                    drawText(p, Font::BodyBold, QRectF(column.left(), top, column.width(), headRow),
                             sheet.weekdays[d], Qt::AlignHCenter | Qt::AlignVCenter);
                    p.setPen(style::pen(d ? style::kThin : style::kLine));
                    p.drawLine(column.topLeft(), column.bottomLeft());
                }
                p.setPen(style::pen(style::kLine));
                p.drawLine(chart.topRight(), chart.bottomRight());

                // Per day, the alarms in time order; labels that would overlap are stacked.
                for (int d = 0; d < 7; ++d) {
                    // Sorts the day's alarms by time and, unlike a map, keeps several at the same
                    // minute. The pointers lead into the closure's own copy of the sheet, which
                    // lives on while it draws. Alarms that do not fire are left out.
                    std::multimap<int, const AlarmEntry*> onDay;
                    for (const AlarmEntry& alarm : sheet.alarms)
                        if (alarm.fires && alarm.days[d])
                            onDay.emplace(alarm.minuteOfDay, &alarm);
                    QList<double> centres;
                    for (const auto& [minute, alarm] : onDay)
                        centres << geometry::markerPosition(chart, d, minute).y();
                    // Labels are spaced by the marker's diameter plus 4, which is 42 units. The
                    // tops are read back below in the same order as the centres went in, so both
                    // loops must walk `onDay` alike.
                    const QList<double> tops = geometry::stackedLabelTops(centres, 2 * radius + 4);
                    int i = 0;
                    for (const auto& [minute, alarm] : onDay) {
                        const QPointF exact = geometry::markerPosition(chart, d, minute);
                        // Half of the 42 units, radius + 2 = 21, leads from a label's top to its
                        // centre. Only the marker moves when labels are stacked; the line drawn
                        // next still meets the exact time.
                        const QPointF at(exact.x(), tops[i++] + radius + 2);
                        p.setPen(style::pen(style::kLine));
                        p.drawLine(QPointF(geometry::dayColumn(chart, d).left(), exact.y()),
                                   QPointF(exact.x() - radius, exact.y()));
                        // A marker that was moved gets a slanted line from the exact time.
                        // Comparing doubles exactly does no harm: a rounding difference would only
                        // add a line that the disc covers.
                        if (at.y() != exact.y())
                            p.drawLine(QPointF(exact.x() - radius, exact.y()), at);
                        p.setBrush(Qt::black);
                        p.drawEllipse(at, radius, radius);
                        p.setBrush(Qt::NoBrush);
                        // The number is white on the black disc, so it is drawn directly; the
                        // drawText helper would set a black pen.
                        p.setPen(style::pen(style::kLine, Qt::white));
                        p.setFont(style::font(Font::SmallBold));
                        p.drawText(QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius),
                                   Qt::AlignCenter, QString::number(alarm->number));
                        drawText(p, Font::Small,
                                 QRectF(at.x() + radius + 8, at.y() - small / 2, 150, small),
                                 alarm->time, Qt::AlignLeft | Qt::AlignVCenter);
                    }
                }
            }};
}

QList<Block> alarmBlocks(const AlarmEntry& alarm) {
    QList<Block> blocks;
    // Both values go into one arg call, which fills them in a single pass, so a "%1" inside a
    // title is not taken for a placeholder.
    QString line = QStringLiteral("%1: %2").arg(alarm.title, alarm.summary);
    if (alarm.fires && !alarm.action.isEmpty())
        line = QStringLiteral("%1 (%2): %3").arg(alarm.title, alarm.summary, alarm.action);
    // An alarm that is switched on but will not fire is set in bold, to stand out from those that
    // are merely off.
    const bool problem = alarm.enabled && !alarm.fires;
    // Outputs are listed only for an alarm that fires, and its line then keeps with them.
    const bool withOutputs = alarm.fires && !alarm.outputs.isEmpty();
    blocks << textBlock(line, problem ? Font::BodyBold : Font::Body, 0, 0, withOutputs);
    if (withOutputs)
        blocks << outputBlocks(alarm.outputs, style::kIndent);
    return blocks;
}

} // namespace

QList<Block> sheetBlocks(const Sheet& sheet) {
    QList<Block> blocks;
    blocks << headBlock(sheet);
    if (!sheet.unheld.isEmpty())
        blocks << unheldBlocks(sheet.unheld);
    blocks << sectionHeading(texts::statesHeading()) << statesBlock(sheet);
    // This heading keeps with the first input's heading, which in turn keeps with its first line,
    // so the three start on the same page.
    blocks << sectionHeading(texts::inputsHeading());
    for (const InputSection& input : sheet.inputs)
        blocks << inputBlocks(input);
    blocks << sectionHeading(texts::alarmsHeading()) << weekChartBlock(sheet);
    // Collected apart from the main list, so that the continued heading goes to the alarms alone
    // and not to the chart or the section heading before them.
    QList<Block> alarms;
    for (const AlarmEntry& alarm : sheet.alarms)
        alarms << alarmBlocks(alarm);
    continueUnder(alarms, sectionHeading(texts::continued(texts::alarmsHeading())));
    blocks << alarms;
    return blocks;
}

} // namespace programmer::sheet
