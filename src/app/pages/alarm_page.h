#pragma once

#include "image/settings.h"

class QWidget;

namespace programmer::app {

namespace pages {

// Fills the page of alarm k (1..5): "Включить", the time, the weekdays, the action list and
// the four output group boxes in a two-by-two grid.
void buildAlarmPage(QWidget* page, int k, const image::Alarm& initial);

} // namespace pages

} // namespace programmer::app
