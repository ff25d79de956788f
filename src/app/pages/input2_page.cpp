/*
 * Builds the page of the second input as two event tabs that fill it, both made by makeEventTab
 * with one shared look.
 */
#include "input2_page.h"

#include "caption_text.h"
#include "event_tab.h"
#include "page_tabs.h"

#include <QTabWidget>

namespace programmer::app {

namespace pages {

void buildInput2Page(QWidget* page, const image::Input2& initial) {
    QTabWidget* tabs = makeFillingTabs(page, QStringLiteral("PageControl5"));

    // The right box width and the pulse label keep their defaults, so the right column runs from
    // 276 to 493.
    const EventTabLook look{{{8, 276}, 16, 44}};
    makeEventTab(addTab(tabs, QStringLiteral("TabSheet18"), caption(image::captions::kEvents12Tab)),
                 look,
                 {image::naming::input2Events12Tab(),
                  {QStringLiteral("Label33"), QStringLiteral("Label74")}},
                 initial.events12);
    // Labels and enable flags are both in column order, falling before rising.
    makeEventTab(addTab(tabs, QStringLiteral("TabSheet19"), caption(image::captions::kEvents34Tab)),
                 look,
                 {image::naming::input2Events34Tab(),
                  {QStringLiteral("Label161"), QStringLiteral("Label162")}},
                 initial.events34, {initial.enableFall34, initial.enableRise34});
}

} // namespace pages

} // namespace programmer::app
