/*
 * Creates inner tab widgets, at a fixed place or filling their parent, and adds named empty tabs
 * to them.
 */
#include "page_tabs.h"

#include <QRect>
#include <QTabWidget>
#include <QVBoxLayout>

namespace programmer::app {

namespace pages {

QTabWidget* makeTabs(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName(name);
    tabs->setGeometry(geometry);
    return tabs;
}

QTabWidget* makeFillingTabs(QWidget* parent, const QString& name) {
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName(name);
    // The layout is installed on the parent, which must not have one already.
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs);
    return tabs;
}

QWidget* addTab(QTabWidget* tabs, const QString& name, const QString& caption) {
    // Created without a parent; addTab hands it over to the tab widget.
    auto* tab = new QWidget;
    tab->setObjectName(name);
    tabs->addTab(tab, caption);
    return tab;
}

} // namespace pages

} // namespace programmer::app
