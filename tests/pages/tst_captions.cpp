// The window shows every control under the captions that the control table gives it: page,
// tabs, heading, group box, label and unit.

#include "pages_fixture.h"

#include "app/main_page.h"
#include "image/captions.h"
#include "image/controls.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <optional>

using namespace programmer;
using namespace programmer::app;

namespace {

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// The main page and the nine settings pages, each page as the window builds it.
struct Window {
    PagesFixture settings;
    std::unique_ptr<QWidget> mainPage{buildMainPage().page};

    QWidget* find(const QString& name) const {
        if (auto* widget = mainPage->findChild<QWidget*>(name))
            return widget;
        return settings.find(name);
    }
};

// The page caption of the settings page holding `widget`; the main page's own tab is the
// window's.
QString pageCaption(const Window& w, QWidget* widget) {
    if (w.mainPage->isAncestorOf(widget))
        return text(image::captions::page(0));
    for (int i = 0; i < w.settings.control.count(); ++i)
        if (w.settings.control.page(i)->isAncestorOf(widget))
            return w.settings.control.tabText(i);
    return {};
}

// The captions of the inner tabs around `widget`, outermost first.
QStringList tabCaptions(QWidget* widget) {
    QStringList tabs;
    for (QWidget* at = widget; at->parentWidget(); at = at->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(at->parentWidget());
        auto* tabWidget = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabWidget)
            tabs.prepend(tabWidget->tabText(tabWidget->indexOf(at)));
    }
    return tabs;
}

QList<QLabel*> siblingLabels(const QWidget* widget) {
    return widget->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
}

bool onRowOf(const QLabel* label, const QWidget* widget) {
    const int middle = label->geometry().center().y();
    return middle >= widget->y() && middle <= widget->geometry().bottom();
}

// The label the window shows for `widget`: the one standing right above it at the same left
// edge, else the nearest one to its left on its row.
std::optional<QString> labelOf(const QWidget* widget) {
    const QLabel* found = nullptr;
    for (const QLabel* label : siblingLabels(widget)) {
        const bool above = label->x() == widget->x() && label->y() < widget->y() &&
                           label->geometry().bottom() <= widget->y();
        if (above)
            return label->text();
        if (onRowOf(label, widget) && label->x() < widget->x() &&
            (!found || label->x() > found->x()))
            found = label;
    }
    return found ? std::optional(found->text()) : std::nullopt;
}

// The unit label just right of an edit box on its row.
std::optional<QString> unitOf(const QWidget* widget) {
    constexpr int kMaxGap = 8;
    for (const QLabel* label : siblingLabels(widget)) {
        const int gap = label->x() - (widget->geometry().right() + 1);
        if (onRowOf(label, widget) && gap >= 0 && gap <= kMaxGap)
            return label->text();
    }
    return std::nullopt;
}

// Whether a label with `caption` stands beside `widget` or beside one of its containers.
bool headingAround(const QWidget* widget, const QString& caption) {
    for (const QWidget* at = widget; at->parentWidget(); at = at->parentWidget())
        for (const QLabel* label : siblingLabels(at))
            if (label->text() == caption)
                return true;
    return false;
}

} // namespace

class CaptionsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_window = std::make_unique<Window>(); }
    void cleanupTestCase() { m_window.reset(); }

    void everyControlSitsUnderItsCaptions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("unit");
        image::Settings settings;
        for (const image::ControlRef& ref : image::controlsOf(settings)) {
            const image::Captions& c = ref.captions;
            QStringList tabs;
            for (std::string_view tab : {c.tab, c.subtab})
                if (!tab.empty())
                    tabs << text(tab);
            QTest::newRow(ref.name.c_str())
                << QString::fromStdString(ref.name) << text(c.page) << tabs << text(c.heading)
                << text(c.group) << text(c.label) << text(c.unit);
        }
    }
    void everyControlSitsUnderItsCaptions() {
        QFETCH(QString, name);
        QFETCH(QString, heading);
        QFETCH(QString, label);
        QFETCH(QString, unit);
        QWidget* widget = m_window->find(name);
        QVERIFY2(widget, qPrintable(name));

        QTEST(pageCaption(*m_window, widget), "page");
        QTEST(tabCaptions(widget), "tabs");
        auto* group = qobject_cast<QGroupBox*>(widget->parentWidget());
        QTEST(group ? group->title() : QString(), "group");
        if (!heading.isEmpty())
            QVERIFY2(headingAround(widget, heading), qPrintable(heading));

        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QCOMPARE(button->text(), label);
        else if (!label.isEmpty())
            QCOMPARE(labelOf(widget), std::optional(label));
        else if (group) // a mode list, alone under its group box's title
            QCOMPARE(labelOf(widget), std::nullopt);

        if (!unit.isEmpty())
            QCOMPARE(unitOf(widget), std::optional(unit));
    }

private:
    std::unique_ptr<Window> m_window;
};

QTEST_MAIN(CaptionsTest)
#include "tst_captions.moc"
