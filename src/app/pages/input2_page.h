#pragma once

#include "image/settings.h"

class QWidget;

namespace programmer::app {

namespace pages {

// Fills the page "Вход 2": the page control PageControl5 with the tabs "События 1 и 2" and
// "События 3 и 4".
void buildInput2Page(QWidget* page, const image::Input2& initial);

} // namespace pages

} // namespace programmer::app
