#pragma once

#include "output_box.h"
#include "transition_column.h"

namespace programmer::app {

namespace pages {

// How the event tabs of one input look: inputs 1 and 2 place their columns a little apart.
struct EventTabLook {
    ColumnLayout columns;
    int rightBoxWidth = kOutputBoxWidth;
    QString pulseOnLabel = OutputBoxLook{}.pulseOnLabel;
};

// The names on one event tab ("События 1 и 2" or "События 3 и 4"): its controls as the control
// table names them (with the "Разрешить событие" boxes where the naming has an enable
// prefix) and the objectNames of its "Переход ..." labels, if any.
struct EventTabNames {
    image::TransitionNaming naming;
    std::array<QString, 2> labels{};
};

// One tab of a pair of transitions: per column an optional enable box, the transition header
// and the four output group boxes under it.
void makeEventTab(QWidget* tab, const EventTabLook& look, const EventTabNames& names,
                  const image::EventPair& initial, std::array<bool, 2> enabled = {});

} // namespace pages

} // namespace programmer::app
