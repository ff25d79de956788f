#pragma once

#include "sheet_model.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

// The geometry of the sheet's pictures as numbers, apart from painting: the tests check
// these, not pixels.
namespace programmer::sheet::geometry {

inline constexpr int kDaysPerWeek = 7;
inline constexpr int kMinutesPerDay = 24 * 60;

// The week chart: Monday to Sunday across `chart`, 0 h at its top to 24 h at its bottom.
// The marker of an alarm on `day` (0 = Monday) at `minuteOfDay` sits at the middle of the
// day's column, at that time's height.
QPointF markerPosition(const QRectF& chart, int day, int minuteOfDay);
// The column of `day` within `chart`.
QRectF dayColumn(const QRectF& chart, int day);

// Labels of height `height` beside markers at the heights `centres` (ascending) of one day:
// each label centred on its marker unless the one above would overlap it, then just below
// that one. Returns the labels' tops.
QList<double> stackedLabelTops(const QList<double>& centres, double height);

// A level change of a pulse train: at `ms` the output goes to `level` (0 or 1).
struct Edge {
    double ms = 0;
    int level = 0;
};
// The edges of a train: up at the start of each pulse, down after "Длительность 1", the
// next pulse after "Длительность 0". A train with no pulses or no length has none.
QList<Edge> pulseEdges(const PulseTrain& train);
// How long a train lasts in ms: count × (on + off); 0 for none.
double trainLength(const PulseTrain& train);

// The trace of a train in `box`, on a time axis of `axisMs` across the box's width: level 0
// along the bottom, 1 along the top, from the box's left edge to its right edge.
QPolygonF pulseTrace(const PulseTrain& train, const QRectF& box, double axisMs);

// Whether the pulses of a train stand apart on an axis of `axisMs` across `width`: each
// period at least `minPeriod` wide. Pulses that do not are drawn as one band over the
// train's length, not as a smear of edges.
bool pulsesResolved(const PulseTrain& train, double width, double axisMs, double minPeriod);
// The band a train of unresolved pulses covers in `box`: from the box's left edge over the
// train's length, level 0 to level 1.
QRectF pulseBand(const PulseTrain& train, const QRectF& box, double axisMs);

// Tick values in ms for an axis of `axisMs`: 0 and a round step (1, 2 or 5 times a power of
// ten) giving at most `maxTicks` intervals.
QList<double> axisTicks(double axisMs, int maxTicks);

} // namespace programmer::sheet::geometry
