#pragma once

#include "page_rules.h"

#include "image/settings.h"

class QWidget;

namespace programmer::app {

namespace pages {

// The visibility rules of input 2, in the order of their handlers:
// P2_act_l, P2_act_h, P21_act_l, P21_act_h.
using Input2Rules = std::array<OutputVisibility, 4>;

// Fills the page "Вход 2": the page control PageControl5 with the tabs "События 1 и 2" and
// "События 3 и 4".
Input2Rules buildInput2Page(QWidget* page, const image::Input2& initial);

} // namespace pages

} // namespace programmer::app
