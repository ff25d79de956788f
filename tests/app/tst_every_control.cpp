// Every control of the settings table, one row each, on the window as it starts: the window's
// binding finds it, it is the one widget of its name and of its kind, it shows its initial
// value (a list also its items), and it sits under the captions that the table gives it: page,
// tabs, heading, group box, label and unit.

#include "app_fixture.h"

#include "app/form_binding.h"
#include "app/page_control.h"
#include "image/controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <optional>
#include <variant>

using namespace programmer;
using namespace programmer::app;

namespace {

enum Kind { kList, kEdit, kCheck };

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QStringList itemTexts(const image::ItemList& items) {
    QStringList texts;
    for (const std::string& item : items)
        texts << text(item);
    return texts;
}

QStringList itemTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The text the window's binding reads: the time box's formText, any other edit's text.
QString formValue(const QLineEdit* edit) {
    const QVariant formText = edit->property(FormBinding::kTextProperty);
    return formText.isValid() ? formText.toString() : edit->text();
}

// The caption of the window's page holding `widget`.
QString pageCaption(const PageControl& pages, const QWidget* widget) {
    for (int i = 0; i < pages.count(); ++i)
        if (pages.page(i)->isAncestorOf(widget))
            return pages.tabText(i);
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

// The window's binding problems about the control `name` ("name: reason").
QStringList problemsOf(const FormBinding& binding, const QString& name) {
    QStringList found;
    for (const QString& problem : binding.problems())
        if (problem.startsWith(name + QStringLiteral(":")))
            found << problem;
    return found;
}

} // namespace

class TestEveryControl : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        m_shell = std::make_unique<Shell>(QStringList(), [] { return QList<link::PortInfo>(); });
    }
    void cleanupTestCase() { m_shell.reset(); }

    void everyControl_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("unit");
        image::Settings initial;
        int rows = 0;
        for (const image::ControlRef& ref : image::controlsOf(initial)) {
            const image::Captions& c = ref.captions;
            QStringList tabs;
            for (std::string_view tab : {c.tab, c.subtab})
                if (!tab.empty())
                    tabs << text(tab);
            Kind kind = kCheck;
            QVariant value;
            QStringList items;
            if (auto* index = std::get_if<int*>(&ref.value)) {
                kind = kList;
                value = **index;
                items = itemTexts(*ref.items);
            } else if (auto* edit = std::get_if<std::string*>(&ref.value)) {
                kind = kEdit;
                value = text(**edit);
            } else {
                value = *std::get<bool*>(ref.value);
            }
            QTest::newRow(ref.name.c_str())
                << text(ref.name) << int(kind) << value << items << text(c.page) << tabs
                << text(c.heading) << text(c.group) << text(c.label) << text(c.unit);
            ++rows;
        }
        // 64 output group boxes of four controls each (input 1: 28, input 2: 16, alarms: 20),
        // 91 other controls on the settings pages and 24 on the main page: none is left out.
        QCOMPARE(rows, 64 * 4 + 91 + 24);
    }

    void everyControl() {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, heading);
        QFETCH(QString, label);
        QFETCH(QString, unit);
        const MainWindow& window = m_shell->window;
        QCOMPARE(problemsOf(window.binding(), name), QStringList());
        const QList<QWidget*> widgets = window.findChildren<QWidget*>(name);
        QCOMPARE(widgets.size(), 1);
        QWidget* widget = widgets.front();

        switch (kind) {
        case kList: {
            auto* combo = qobject_cast<QComboBox*>(widget);
            QVERIFY(combo);
            QVERIFY(!combo->isEditable());
            QCOMPARE(combo->currentIndex(), value.toInt());
            QTEST(itemTexts(combo), "items");
            break;
        }
        case kEdit: {
            auto* edit = qobject_cast<QLineEdit*>(widget);
            QVERIFY(edit);
            QCOMPARE(formValue(edit), value.toString());
            break;
        }
        case kCheck: {
            auto* check = qobject_cast<QCheckBox*>(widget);
            QVERIFY(check);
            QCOMPARE(check->isChecked(), value.toBool());
            break;
        }
        }

        const PageControl& pages = *window.pageControl();
        QTEST(pageCaption(pages, widget), "page");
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

    // The binding concerns the table's controls only, and finds each (rows above); nothing
    // else is reported.
    void bindingReportsNothing() { QCOMPARE(m_shell->window.binding().problems(), QStringList()); }

private:
    std::unique_ptr<Shell> m_shell;
};

QTEST_MAIN(TestEveryControl)
#include "tst_every_control.moc"
