/*
 * Keeps a row of tab buttons and a stack of pages in step. A page's index in the stack is also the
 * id of its tab in the button group, so one number finds both. Clicks reach setCurrentIndex
 * directly, while keys and shortcuts go through stepPage first. Pages are added at the end, and
 * layoutTabs places the tabs again after an addition, a page change or a resize.
 */
#include "page_control.h"

#include "page_tab.h"
#include "panel_text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeySequence>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace programmer::app {

namespace {

// In a row of three the tabs get Beginning, Middle, End; a tab alone in its row gets OnlyOneTab,
// so that test comes before the one for index 0.
QStyleOptionTab::TabPosition positionInRow(std::size_t index, std::size_t size) {
    if (size == 1)
        return QStyleOptionTab::OnlyOneTab;
    if (index == 0)
        return QStyleOptionTab::Beginning;
    return index + 1 == size ? QStyleOptionTab::End : QStyleOptionTab::Middle;
}

} // namespace

PageControl::PageControl(QWidget* parent)
    : QWidget(parent), m_tabs(new QWidget(this)), m_stack(new QStackedWidget(this)),
      m_group(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    // The stretch of 1 gives the pages all the height that the fixed-height tab area leaves.
    layout->addWidget(m_stack, 1);
    m_stack->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_tabs->setAccessibleName(text(words::kPagesName));
    // idClicked comes from clicks and not from setChecked, so setCurrentIndex can check a tab
    // without calling itself again.
    connect(m_group, &QButtonGroup::idClicked, this, &PageControl::setCurrentIndex);
    PageTab::installAccessibility();

    // From anywhere in the window, as in every tabbed window: the next and the previous page.
    const auto shortcut = [this](QKeySequence keys, int step) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this, step] { stepPage(step, true); });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    // Qt usually reports Shift+Tab as Key_Backtab, so both spellings of the backward shortcut are
    // registered.
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
}

void PageControl::stepPage(int step, bool wrap) {
    const int n = count();
    if (n == 0)
        return;
    int index = currentIndex() + step;
    // The remainder of a negative number is negative in C++, hence the added n: from page 0 of 3,
    // step -1 gives -1, then 2, the last page.
    if (wrap)
        index = (index % n + n) % n;
    // Without wrapping, a step past either end stops there: from page 4 of 7, step -1000 gives
    // -996, which becomes 0. If that is the current page already, setCurrentIndex does nothing,
    // yet the tab still takes the focus.
    setCurrentIndex(std::clamp(index, 0, n - 1));
    // The focus goes to the tab of the page shown, which says where the operator is.
    tab(currentIndex())->setFocus(Qt::TabFocusReason);
}

void PageControl::addPage(QWidget* page, const QString& caption) {
    const int index = m_stack->addWidget(page);
    auto* tab = new PageTab(caption, m_tabs);
    m_group->addButton(tab, index);
    connect(tab, &PageTab::stepRequested, this, [this](int step) { stepPage(step, false); });
    // The stack makes its first page current by itself, so setCurrentIndex(0) would return early;
    // the first tab is therefore checked and made focusable here, and currentChanged is not
    // emitted.
    if (index == 0) {
        tab->setChecked(true);
        tab->setFocusPolicy(Qt::TabFocus);
    }
    layoutTabs();
}

int PageControl::count() const {
    return m_stack->count();
}
QWidget* PageControl::page(int index) const {
    return m_stack->widget(index);
}
// Null when no page has this index.
QWidget* PageControl::tab(int index) const {
    return m_group->button(index);
}
QString PageControl::tabText(int index) const {
    const auto* tab = m_group->button(index);
    return tab ? tab->text() : QString();
}
int PageControl::currentIndex() const {
    return m_stack->currentIndex();
}

void PageControl::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    // The focus is looked up before the stack switches, because hiding the old page takes the
    // focus away from its controls.
    QWidget* focus = window()->focusWidget();
    const bool focusOnPage = focus && m_stack->currentWidget()->isAncestorOf(focus);
    // Exactly one tab stays reachable with the Tab key: the old one gives up its focus policy
    // before the new one gets it.
    m_group->button(currentIndex())->setFocusPolicy(Qt::NoFocus);
    m_stack->setCurrentIndex(index);
    m_group->button(index)->setChecked(true);
    m_group->button(index)->setFocusPolicy(Qt::TabFocus);
    if (focusOnPage)
        m_group->button(index)->setFocus(Qt::OtherFocusReason);
    layoutTabs();
    // Emitted last, when the stack, the checked tab and the rows already agree on the new page.
    emit currentChanged(index);
}

void PageControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTabs();
}

// Breaks the tabs into rows that fit the width. With more than one row every row is
// stretched to the full width, and the row holding the current tab goes last, next to
// the page, the others keeping their order above it.
void PageControl::layoutTabs() {
    // The layout has no margins, so the control's own width is also the width the tabs get.
    const int available = qMax(width(), 1);
    std::vector<std::vector<PageTab*>> rows(1);
    int x = 0;
    for (QAbstractButton* button : m_group->buttons()) {
        auto* tab = static_cast<PageTab*>(button);
        const int tabWidth = tab->sizeHint().width();
        // The x > 0 test keeps a tab wider than the control in a row of its own instead of leaving
        // an empty row before it. With 300 available and tabs of 120, the third would reach 360
        // and opens a new row.
        if (x > 0 && x + tabWidth > available) {
            rows.emplace_back();
            x = 0;
        }
        rows.back().push_back(tab);
        x += tabWidth;
    }
    const auto current = std::find_if(rows.begin(), rows.end(), [](const auto& row) {
        return std::any_of(row.begin(), row.end(), [](PageTab* tab) { return tab->isChecked(); });
    });
    // Moves the current row to the end: rows A, B, C with the current tab in B become A, C, B.
    if (current != rows.end())
        std::rotate(current, current + 1, rows.end());

    const bool stretch = rows.size() > 1;
    int y = 0;
    for (const auto& row : rows) {
        int natural = 0, rowHeight = 0;
        for (PageTab* tab : row) {
            natural += tab->sizeHint().width();
            rowHeight = qMax(rowHeight, tab->sizeHint().height());
        }
        // A row holding one tab that is too wide would give a negative spare width, which counts
        // as 0.
        const int extra = stretch ? qMax(available - natural, 0) : 0;
        int left = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Spread the spare width evenly, the last tab taking the rounding.
            const int share = i + 1 == row.size()
                                  ? extra - extra / int(row.size()) * int(row.size() - 1)
                                  : extra / int(row.size());
            const int tabWidth = row[i]->sizeHint().width() + share;
            row[i]->setGeometry(left, y, tabWidth, rowHeight);
            row[i]->setPosition(positionInRow(i, row.size()));
            left += tabWidth;
        }
        y += rowHeight;
    }
    m_rowCount = int(rows.size());
    // Without pages the single row is empty, and the tab area gets height 0.
    m_tabs->setFixedHeight(y);
}

} // namespace programmer::app
