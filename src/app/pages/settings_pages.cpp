#include "settings_pages.h"

#include "app/page_control.h"

#include <QWidget>

namespace {
struct PageInfo {
    const char* name;
    const char* caption;
};
constexpr std::array<PageInfo, 9> kPages{{{"TabSheet2", "Вход 1"},
                                          {"TabSheet3", "Вход 2"},
                                          {"TabSheet4", "Вход 3"},
                                          {"TabSheet5", "Вход 4"},
                                          {"TabSheet6", "Будильник 1"},
                                          {"TabSheet7", "Будильник 2"},
                                          {"TabSheet8", "Будильник 3"},
                                          {"TabSheet9", "Будильник 4"},
                                          {"TabSheet11", "Будильник 5"}}};
} // namespace

SettingsPages::SettingsPages(PageControl* pages) {
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(kPages[i].name));
        pages->addPage(page, QString::fromUtf8(kPages[i].caption));
        m_pages[i] = page;
    }
}

void SettingsPages::runVisibilityHandlers() {}

void SettingsPages::applyAlarmEnableRules() {}
