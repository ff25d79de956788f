#pragma once

#include "page_rules.h"

#include "image/settings.h"

class QWidget;

namespace programmer::app {

namespace pages {

// The two rules of an alarm page: its enable box and its action list.
struct AlarmRules {
    AlarmEnabling enabling;
    OutputVisibility visibility;
};

// Fills the page of alarm k (1..5): "Включить", the time, the weekdays, the action list and
// the four output group boxes in a two-by-two grid.
AlarmRules buildAlarmPage(QWidget* page, int k, const image::Alarm& initial);

} // namespace pages

} // namespace programmer::app
