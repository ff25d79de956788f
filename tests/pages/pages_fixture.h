#pragma once

#include "app/page_control.h"
#include "app/pages/settings_pages.h"

#include <QString>
#include <QWidget>

namespace programmer::app {

// The nine settings pages on a page control of their own, as the window holds them.
struct PagesFixture {
    PageControl control;
    SettingsPages pages{&control};

    template <typename T = QWidget> T* find(const QString& name) const {
        return control.findChild<T*>(name);
    }
    template <typename T = QWidget> T* find(const std::string& name) const {
        return find<T>(QString::fromStdString(name));
    }
};

} // namespace programmer::app
