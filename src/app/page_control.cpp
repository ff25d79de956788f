#include "page_control.h"

#include <QButtonGroup>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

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
    auto* tab = new QToolButton(m_tabs);
    tab->setText(caption);
    tab->setCheckable(true);
    tab->setAutoRaise(false);
    m_group->addButton(tab, index);
    if (index == 0)
        tab->setChecked(true);
    layoutTabs();
}

int PageControl::count() const { return m_stack->count(); }
QWidget* PageControl::page(int index) const { return m_stack->widget(index); }
QString PageControl::tabText(int index) const {
    const auto* tab = m_group->button(index);
    return tab ? tab->text() : QString();
}
int PageControl::currentIndex() const { return m_stack->currentIndex(); }

void PageControl::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    m_stack->setCurrentIndex(index);
    m_group->button(index)->setChecked(true);
    emit currentChanged(index);
}

// Places the tabs left to right, starting a new row when the next tab does not fit.
void PageControl::layoutTabs() {
    const int available = qMax(width(), 1);
    int x = 0, y = 0, rowHeight = 0;
    for (QAbstractButton* tab : m_group->buttons()) {
        const QSize size = tab->sizeHint();
        if (x > 0 && x + size.width() > available) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        tab->setGeometry(x, y, size.width(), size.height());
        x += size.width();
        rowHeight = qMax(rowHeight, size.height());
    }
    m_tabs->setFixedHeight(y + rowHeight);
}
