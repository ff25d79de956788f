// The page control: tabs in rows that follow the width, the current row next to the page.
#include "app/page_control.h"

#include <QSignalSpy>
#include <QtTest>

using namespace programmer;
using namespace programmer::app;

namespace {

// Fills a page control with ten captioned pages and checks the geometry of its tabs and its
// reaction to clicks. Each test builds its own control through fill(), gives it a width and reads
// positions back through tab() and page(). The lowest tab row is the reference: the page has to
// start below it, and the current tab has to sit in it.
const QStringList kCaptions{
    "Основные параметры", "Вход 1",      "Вход 2",      "Вход 3",      "Вход 4",
    "Будильник 1",        "Будильник 2", "Будильник 3", "Будильник 4", "Будильник 5"};

void fill(PageControl& pages) {
    for (const QString& caption : kCaptions)
        pages.addPage(new QWidget, caption);
}

// The largest y among the tabs is the top of the lowest row.
int bottomRowTop(const PageControl& pages) {
    int top = 0;
    for (int i = 0; i < pages.count(); ++i)
        top = qMax(top, pages.tab(i)->y());
    return top;
}

} // namespace

class TestPageControl : public QObject {
    Q_OBJECT
private slots:
    void rowsFollowTheWidth_data();
    void rowsFollowTheWidth();
    void currentRowSitsNextToThePage();
    void clickingATabShowsItsPage();
};

// Qt Test pairs this with rowsFollowTheWidth() by the _data suffix and runs that test once per
// row.
void TestPageControl::rowsFollowTheWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("severalRows");
    QTest::newRow("window width") << 530 << true;
    QTest::newRow("narrow") << 250 << true;
    QTest::newRow("wide") << 3000 << false;
}

void TestPageControl::rowsFollowTheWidth() {
    QFETCH(int, width);
    QFETCH(bool, severalRows);
    PageControl pages;
    fill(pages);
    pages.resize(width, 600);
    pages.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pages));
    QCOMPARE(pages.rowCount() > 1, severalRows);
    // Every tab is inside the control; with several rows each row ends at the right edge.
    QMap<int, int> rowRight;
    for (int i = 0; i < pages.count(); ++i) {
        const QRect tab = pages.tab(i)->geometry();
        QVERIFY(tab.left() >= 0);
        // QRect::right() is left + width - 1, so at width 530 the last column inside is 529.
        QVERIFY(tab.right() < width);
        // A new key starts at 0, so the map ends with one entry per distinct tab top, holding that
        // row's rightmost edge.
        rowRight[tab.top()] = qMax(rowRight[tab.top()], tab.right());
    }
    QCOMPARE(rowRight.size(), pages.rowCount());
    if (severalRows)
        for (int right : rowRight)
            QCOMPARE(right, width - 1);
    // The page begins under the last row.
    QVERIFY(pages.page(0)->mapTo(&pages, QPoint(0, 0)).y() >=
            bottomRowTop(pages) + pages.tab(0)->height());
}

void TestPageControl::currentRowSitsNextToThePage() {
    PageControl pages;
    fill(pages);
    pages.resize(530, 600);
    // With a single row every tab would be in the bottom row and the loop would prove nothing.
    QVERIFY(pages.rowCount() > 1);
    for (int index : {0, pages.count() - 1, 1}) {
        pages.setCurrentIndex(index);
        QCOMPARE(pages.tab(index)->y(), bottomRowTop(pages));
    }
}

void TestPageControl::clickingATabShowsItsPage() {
    PageControl pages;
    fill(pages);
    pages.resize(530, 600);
    pages.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pages));
    // Created after the pages are added and shown, so it counts only what the clicks cause.
    QSignalSpy changed(&pages, &PageControl::currentChanged);
    QTest::mouseClick(pages.tab(6), Qt::LeftButton);
    QCOMPARE(pages.currentIndex(), 6);
    QCOMPARE(changed.count(), 1);
    QVERIFY(pages.page(6)->isVisible());
    QVERIFY(!pages.page(0)->isVisible());
    // Clicking the current tab changes nothing.
    QTest::mouseClick(pages.tab(6), Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
}

QTEST_MAIN(TestPageControl)
#include "tst_page_control.moc"
