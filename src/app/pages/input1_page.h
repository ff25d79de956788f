#pragma once

#include "page_rules.h"

#include "image/settings.h"

class QWidget;

namespace programmer::app {

namespace pages {

// The visibility rules of input 1, in the order of their handlers: P1_act_l, P1_act_h,
// P11_act_l, P11_act_h, P1_act_fr_on, P1_act_fr_off, P1_act_PP.
using Input1Rules = std::array<OutputVisibility, 7>;

// Fills the page "Вход 1": the mode list and the page control PageControl2 with the tabs of
// the normal mode, the frequency mode and the packet mode.
Input1Rules buildInput1Page(QWidget* page, const image::Input1& initial);

} // namespace pages

} // namespace programmer::app
