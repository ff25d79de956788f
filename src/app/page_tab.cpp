/*
 * Draws a checkable button as a tab of the current style and presents it to assistive technology
 * as a page tab. The button does not know the pages: keys become stepRequested signals, and the
 * page control decides where a step leads and which tab may take the focus. Measuring and painting
 * share styleOption(), so the style sees the same description of the tab in both.
 */
#include "page_tab.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace programmer::app {

namespace {

// Steps large enough to pass either end from any realistic page; the page control clamps them to
// the first or last page. They rely on being handled without wrapping.
constexpr int kFirst = -1000;
constexpr int kLast = 1000;

class PageTabAccessible : public QAccessibleWidget {
public:
    explicit PageTabAccessible(PageTab* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}

    QString text(QAccessible::Text t) const override {
        // The caption is the name, even if an accessibleName is set on the widget.
        if (t == QAccessible::Name)
            return tab()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = tab()->isChecked();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // Pressing through the accessibility layer is a real click, so it switches the page by the
        // same path as the mouse.
        if (name == pressAction())
            tab()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The cast holds because the constructor accepts nothing but a PageTab.
    PageTab* tab() const { return static_cast<PageTab*>(widget()); }
};

QAccessibleInterface* pageTabFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(PageTab::staticMetaObject.className()))
        if (auto* tab = qobject_cast<PageTab*>(object))
            return new PageTabAccessible(tab);
    // Null leaves the object to the other accessibility factories.
    return nullptr;
}

} // namespace

PageTab::PageTab(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption);
    setCheckable(true);
    // No focus until the page control makes this the current tab; otherwise the Tab key would stop
    // at each tab in turn.
    setFocusPolicy(Qt::NoFocus);
}

void PageTab::installAccessibility() {
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(&pageTabFactory);
    installed = true;
}

QSize PageTab::sizeHint() const {
    QStyleOptionTab option = styleOption();
    // The caption's size plus the style's own tab spacing; the style then has the last word on the
    // size. The page control breaks its rows by this width.
    const QSize content(fontMetrics().horizontalAdvance(text()) +
                            style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this),
                        fontMetrics().height() +
                            style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, content, this);
}

void PageTab::setPosition(QStyleOptionTab::TabPosition position) {
    m_position = position;
    // The style may draw the edges differently for a new position, so the tab is repainted.
    update();
}

void PageTab::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    const QStyleOptionTab option = styleOption();
    painter.drawControl(QStyle::CE_TabBarTab, option);
    if (hasFocus()) {
        // Where the focus is, always visible: the style's focus frame around the caption.
        QStyleOptionFocusRect focus;
        // Copies the part both option types share, such as state and palette; the rectangle and
        // background are then set for the focus frame.
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_TabBarTabText, &option, this);
        focus.backgroundColor = palette().color(QPalette::Window);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void PageTab::keyPressEvent(QKeyEvent* event) {
    // Left and Right must not reach QAbstractButton, which would move among the buttons of the
    // group itself. Keys not listed, such as Space, keep their usual button behaviour.
    switch (event->key()) {
    case Qt::Key_Left:
        emit stepRequested(-1);
        break;
    case Qt::Key_Right:
        emit stepRequested(1);
        break;
    case Qt::Key_Home:
        emit stepRequested(kFirst);
        break;
    case Qt::Key_End:
        emit stepRequested(kLast);
        break;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

QStyleOptionTab PageTab::styleOption() const {
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.text = text();
    option.position = m_position;
    // Added to the state that initFrom already took from the widget, such as enabled or focused.
    if (isChecked())
        option.state |= QStyle::State_Selected;
    if (isDown())
        option.state |= QStyle::State_Sunken;
    return option;
}

} // namespace programmer::app
