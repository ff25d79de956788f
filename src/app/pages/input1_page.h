#pragma once

#include "image/settings.h"

class QWidget;

namespace programmer::app {

namespace pages {

// Fills the page "Вход 1": the mode list and the page control PageControl2 with the tabs of
// the normal mode, the frequency mode and the packet mode.
void buildInput1Page(QWidget* page, const image::Input1& initial);

} // namespace pages

} // namespace programmer::app
