#pragma once

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QWidget;

namespace programmer::app {

namespace pages {

// The four output group boxes of one action list are shown while the list stands at
// "Выбрать действия" (index 0) and hidden for a state switch. Hiding keeps their values.
struct OutputVisibility {
    QComboBox* action = nullptr;
    std::array<QGroupBox*, 4> boxes{}; // outputs 1..4

    void apply() const;
};

// An alarm's time box and then its weekday boxes are enabled exactly when its enable box is
// ticked. Values stay; the action list and the group boxes are not affected.
struct AlarmEnabling {
    QCheckBox* enable = nullptr;
    QWidget* time = nullptr;
    std::array<QCheckBox*, 7> days{}; // Monday .. Sunday

    void apply() const;
};

} // namespace pages

} // namespace programmer::app
