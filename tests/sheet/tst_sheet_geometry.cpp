// The sheet's pictures as numbers: where a week chart marker sits, where a pulse train's
// edges fall, how labels stack and which ticks an axis gets.

#include "sheet/geometry.h"

#include <QTest>

using namespace programmer::sheet;

// Test columns and QFETCH carry values through Qt's meta-type system, which has to know the type.
// The macro must stand outside any namespace.
Q_DECLARE_METATYPE(QList<double>)

namespace {

// A chart of 700 × 1440 units at (100, 50): 100 units a day, one unit a minute.
const QRectF kChart(100, 50, 700, 1440);

} // namespace

// Feeds plain numbers to the geometry functions and compares the coordinates, with nothing drawn.
// The expected values are worked out by hand from round scales, so a changed formula shows up as a
// shifted number.
class TestSheetGeometry : public QObject {
    Q_OBJECT

private slots:
    void marker_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QPointF>("expected");
        // A marker sits in the middle of its day's column, and minutes run downwards from the
        // chart's top. Wednesday noon is day 2, minute 720: x = 100 + 2.5 × 100 = 350 and y = 50 +
        // 720 = 770.
        QTest::newRow("Monday midnight") << 0 << 0 << QPointF(150, 50);
        QTest::newRow("Monday 07:30") << 0 << 450 << QPointF(150, 500);
        QTest::newRow("Wednesday noon") << 2 << 720 << QPointF(350, 770);
        QTest::newRow("Sunday 23:59") << 6 << 1439 << QPointF(750, 1489);
    }
    void marker() {
        QFETCH(int, day);
        QFETCH(int, minute);
        QFETCH(QPointF, expected);
        QCOMPARE(geometry::markerPosition(kChart, day, minute), expected);
    }

    // Day 6 starts at 100 + 6 × 100 = 700 and is 100 wide, so it ends at 800, exactly the chart's
    // right edge.
    void dayColumnsTileTheChart() {
        QCOMPARE(geometry::dayColumn(kChart, 0), QRectF(100, 50, 100, 1440));
        QCOMPARE(geometry::dayColumn(kChart, 6).right(), kChart.right());
    }

    void labels_data() {
        QTest::addColumn<QList<double>>("centres");
        QTest::addColumn<QList<double>>("tops");
        QTest::newRow("apart stay centred") << QList<double>{100, 300} << QList<double>{90, 290};
        // Labels are 20 high, so centred tops would be 90, 95 and 98. The first keeps its place,
        // and each later one moves down to the bottom of the label before it: 110, then 130.
        QTest::newRow("close ones stack")
            << QList<double>{100, 105, 108} << QList<double>{90, 110, 130};
        QTest::newRow("one") << QList<double>{50} << QList<double>{40};
    }
    void labels() {
        QFETCH(QList<double>, centres);
        QFETCH(QList<double>, tops);
        QCOMPARE(geometry::stackedLabelTops(centres, 20), tops);
    }

    void edges_data() {
        QTest::addColumn<int>("on");
        QTest::addColumn<int>("off");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<double>>("rises");
        QTest::addColumn<QList<double>>("falls");
        QTest::addColumn<double>("length");
        // Pulse k rises at k × (on + off) and falls `on` later. The length counts the pause after
        // the last pulse too: 3 × 300 = 900, though the last fall is at 800.
        QTest::newRow("200/100 three times") << 200 << 100 << 3 << QList<double>{0, 300, 600}
                                             << QList<double>{200, 500, 800} << 900.0;
        QTest::newRow("one pulse")
            << 500 << 500 << 1 << QList<double>{0} << QList<double>{500} << 1000.0;
        // With no pause the first fall and the second rise share 100 ms, and both edges are still
        // expected.
        QTest::newRow("no pause") << 100 << 0 << 2 << QList<double>{0, 100}
                                  << QList<double>{100, 200} << 200.0;
        QTest::newRow("count 0: no pulses")
            << 100 << 100 << 0 << QList<double>{} << QList<double>{} << 0.0;
        QTest::newRow("no length: no pulses")
            << 0 << 0 << 5 << QList<double>{} << QList<double>{} << 0.0;
    }
    void edges() {
        QFETCH(int, on);
        QFETCH(int, off);
        QFETCH(int, count);
        QFETCH(QList<double>, rises);
        QFETCH(QList<double>, falls);
        QFETCH(double, length);
        const PulseTrain train{on, off, count};
        QList<double> up, down;
        // Edges are sorted into two lists by the level they lead to, so the order between a rise
        // and a fall at the same time is not checked.
        for (const geometry::Edge& edge : geometry::pulseEdges(train))
            (edge.level ? up : down) << edge.ms;
        QCOMPARE(up, rises);
        QCOMPARE(down, falls);
        QCOMPARE(geometry::trainLength(train), length);
    }

    // On an axis shared with a longer train, a train ends before the box's right edge.
    void traceOnSharedAxis() {
        // 2000 ms across 1000 units is half a unit per ms: a 200 ms pulse is 100 wide and the
        // second rise, at 500 ms, lands on 250. Low is the box's bottom, y = 10. The train is over
        // at 500, and the line runs on low to 1000.
        const QRectF box(0, 0, 1000, 10);
        const QPolygonF trace = geometry::pulseTrace({200, 300, 2}, box, 2000);
        const QPolygonF expected{{0, 10},   {0, 10},  {0, 0},   {100, 0},  {100, 10},
                                 {250, 10}, {250, 0}, {350, 0}, {350, 10}, {1000, 10}};
        QCOMPARE(trace, expected);
    }

    // A period of 200 ms on an axis of 1000 ms across 100 units is 20 units wide.
    void resolvedPulses_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("axis");
        QTest::addColumn<bool>("resolved");
        QTest::newRow("20 units a period") << 5 << 1000.0 << true;
        QTest::newRow("10 units a period") << 5 << 2000.0 << false;
        // 255 × 200 ms fill the axis of 51000 ms, which leaves each period about 0.4 units.
        QTest::newRow("255 pulses on their own axis") << 255 << 51000.0 << false;
    }
    void resolvedPulses() {
        QFETCH(int, count);
        QFETCH(double, axis);
        QFETCH(bool, resolved);
        // The axis is 100 units wide and a period needs 12 of them to count as resolved, which
        // puts the rows' 20 and 10 on either side of the limit.
        QCOMPARE(geometry::pulsesResolved({100, 100, count}, 100, axis, 12), resolved);
    }

    void bandCoversTheTrain() {
        // The train lasts 255 × 200 = 51000 ms, half the axis, so the band covers half of the 650
        // units and keeps the box's left edge and height.
        QCOMPARE(geometry::pulseBand({100, 100, 255}, QRectF(10, 0, 650, 40), 102000),
                 QRectF(10, 0, 325, 40));
    }

    void ticks_data() {
        QTest::addColumn<double>("axis");
        QTest::addColumn<QList<double>>("ticks");
        // Ticks stop at the last step that fits: 1000 would lie past the axis of 900.
        QTest::newRow("900 ms") << 900.0 << QList<double>{0, 200, 400, 600, 800};
        QTest::newRow("1000 ms") << 1000.0 << QList<double>{0, 200, 400, 600, 800, 1000};
        QTest::newRow("6000 ms") << 6000.0 << QList<double>{0, 2000, 4000, 6000};
        QTest::newRow("nothing") << 0.0 << QList<double>{0};
    }
    void ticks() {
        QFETCH(double, axis);
        QFETCH(QList<double>, ticks);
        // The 5 is not a limit on the number of ticks: an axis of 1000 gets six, counting both
        // ends, and one of 6000 gets four.
        QCOMPARE(geometry::axisTicks(axis, 5), ticks);
    }
};

// No application object is created; the rectangles, points and polygons used here are plain values
// that need none.
QTEST_APPLESS_MAIN(TestSheetGeometry)
#include "tst_sheet_geometry.moc"
