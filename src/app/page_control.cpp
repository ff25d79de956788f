#include "page_control.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace programmer::app {

namespace {

// One tab, drawn by the style as a tab of a tab bar.
class TabButton : public QAbstractButton {
public:
    TabButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
        setText(caption);
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override {
        QStyleOptionTab option = styleOption();
        const QSize content(fontMetrics().horizontalAdvance(text()) +
                                style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this),
                            fontMetrics().height() +
                                style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
        return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, content, this);
    }

    void setPosition(QStyleOptionTab::TabPosition position) {
        m_position = position;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        painter.drawControl(QStyle::CE_TabBarTab, styleOption());
    }

private:
    QStyleOptionTab styleOption() const {
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.text = text();
        option.position = m_position;
        if (isChecked())
            option.state |= QStyle::State_Selected;
        if (isDown())
            option.state |= QStyle::State_Sunken;
        return option;
    }

    QStyleOptionTab::TabPosition m_position = QStyleOptionTab::Middle;
};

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
    layout->addWidget(m_stack, 1);
    m_stack->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    connect(m_group, &QButtonGroup::idClicked, this, &PageControl::setCurrentIndex);
}

void PageControl::addPage(QWidget* page, const QString& caption) {
    const int index = m_stack->addWidget(page);
    auto* tab = new TabButton(caption, m_tabs);
    m_group->addButton(tab, index);
    if (index == 0)
        tab->setChecked(true);
    layoutTabs();
}

int PageControl::count() const {
    return m_stack->count();
}
QWidget* PageControl::page(int index) const {
    return m_stack->widget(index);
}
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
    m_stack->setCurrentIndex(index);
    m_group->button(index)->setChecked(true);
    layoutTabs();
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
    const int available = qMax(width(), 1);
    std::vector<std::vector<TabButton*>> rows(1);
    int x = 0;
    for (QAbstractButton* button : m_group->buttons()) {
        auto* tab = static_cast<TabButton*>(button);
        const int tabWidth = tab->sizeHint().width();
        if (x > 0 && x + tabWidth > available) {
            rows.emplace_back();
            x = 0;
        }
        rows.back().push_back(tab);
        x += tabWidth;
    }
    const auto current = std::find_if(rows.begin(), rows.end(), [this](const auto& row) {
        return std::any_of(row.begin(), row.end(), [](TabButton* tab) { return tab->isChecked(); });
    });
    if (current != rows.end())
        std::rotate(current, current + 1, rows.end());

    const bool stretch = rows.size() > 1;
    int y = 0;
    for (const auto& row : rows) {
        int natural = 0, rowHeight = 0;
        for (TabButton* tab : row) {
            natural += tab->sizeHint().width();
            rowHeight = qMax(rowHeight, tab->sizeHint().height());
        }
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
    m_tabs->setFixedHeight(y);
}

} // namespace programmer::app
