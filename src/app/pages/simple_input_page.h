#pragma once

#include "image/settings.h"

#include <QString>

#include <array>

class QWidget;

namespace programmer::app {

namespace pages {

// Fills the page of input 3 or 4: per transition a time and a state-switch action list whose
// index 0 is "Нет действий". `labels` names the two "Переход ..." labels, left first.
void buildSimpleInputPage(QWidget* page, int input, const std::array<QString, 2>& labels,
                          const image::SimpleInput& initial);

} // namespace pages

} // namespace programmer::app
