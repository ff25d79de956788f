/*
 * Computes the positions that the sheet's charts are drawn from, as pure functions without shared
 * state. For the week chart, a day and a minute become a column and a point in it, and labels are
 * pushed down until they no longer overlap. For pulse trains, trainLength decides whether there is
 * anything to draw, and the edges, trace, resolution test and band build on it.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>

namespace programmer::sheet::geometry {

QRectF dayColumn(const QRectF& chart, int day) {
    const double width = chart.width() / kDaysPerWeek;
    return {chart.left() + width * day, chart.top(), width, chart.height()};
}

// With a chart 480 high, minute 720 lies 240 below the top.
QPointF markerPosition(const QRectF& chart, int day, int minuteOfDay) {
    return {dayColumn(chart, day).center().x(),
            chart.top() + chart.height() * minuteOfDay / kMinutesPerDay};
}

// Needs ascending centres, as each label is compared only with the one before. Centres 10, 12 and
// 40 at height 10 give tops 5, 15 and 35: the second is pushed down from 7.
QList<double> stackedLabelTops(const QList<double>& centres, double height) {
    QList<double> tops;
    for (const double centre : centres) {
        double top = centre - height / 2;
        if (!tops.isEmpty())
            top = std::max(top, tops.last() + height);
        tops << top;
    }
    return tops;
}

double trainLength(const PulseTrain& train) {
    if (train.count <= 0 || train.onMs < 0 || train.offMs < 0)
        return 0;
    return double(train.count) * (train.onMs + train.offMs);
}

// Two pulses of 100 ms on and 50 ms off give edges at 0 up, 100 down, 150 up and 250 down. The
// final off time adds no edge, though trainLength counts it.
QList<Edge> pulseEdges(const PulseTrain& train) {
    QList<Edge> edges;
    if (trainLength(train) <= 0)
        return edges;
    const double period = train.onMs + train.offMs;
    for (int k = 0; k < train.count; ++k) {
        edges << Edge{k * period, 1};
        edges << Edge{k * period + train.onMs, 0};
    }
    return edges;
}

QPolygonF pulseTrace(const PulseTrain& train, const QRectF& box, double axisMs) {
    const double scale = axisMs > 0 ? box.width() / axisMs : 0;
    const auto yOf = [&](int level) { return level ? box.top() : box.bottom(); };
    QPolygonF trace;
    int level = 0;
    trace << QPointF(box.left(), yOf(level));
    for (const Edge& edge : pulseEdges(train)) {
        const double x = box.left() + edge.ms * scale;
        // Two points at one x, the old level and then the new, draw the vertical step.
        trace << QPointF(x, yOf(level)) << QPointF(x, yOf(edge.level));
        level = edge.level;
    }
    trace << QPointF(box.right(), yOf(level));
    return trace;
}

bool pulsesResolved(const PulseTrain& train, double width, double axisMs, double minPeriod) {
    // An empty train counts as resolved; pulseTrace then gives a flat line at level 0.
    if (trainLength(train) <= 0 || axisMs <= 0)
        return true;
    return (train.onMs + train.offMs) * width / axisMs >= minPeriod;
}

QRectF pulseBand(const PulseTrain& train, const QRectF& box, double axisMs) {
    const double width = axisMs > 0 ? trainLength(train) * box.width() / axisMs : 0;
    return {box.left(), box.top(), width, box.height()};
}

QList<double> axisTicks(double axisMs, int maxTicks) {
    QList<double> ticks{0};
    if (axisMs <= 0 || maxTicks < 1)
        return ticks;
    // For an axis of 700 and 5 ticks, rough is 140 and power 100; factor 2 is the first to reach
    // it, giving 0, 200, 400 and 600.
    const double rough = axisMs / maxTicks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough)
            break;
    }
    // The small tolerance keeps a last tick that repeated addition has carried just past the axis
    // end.
    for (double t = step; t <= axisMs + step * 1e-9; t += step)
        ticks << t;
    return ticks;
}

} // namespace programmer::sheet::geometry
