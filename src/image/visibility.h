#pragma once

#include <array>
#include <string>
#include <vector>

// The visibility rules of the form, for every renderer of it (the window, the page): which
// output group boxes an action list shows, and which alarm boxes an enable box enables.
// Hiding or disabling a control keeps its value; the codec encodes it like any other.
namespace programmer::image {

// An action list shows the four output group boxes of its transition while it stands at
// "Выбрать действия" (index 0) and hides them for a state switch.
bool outputBoxesShown(int actionIndex);

// An action list and the group boxes of outputs 1..4 that it shows or hides.
struct OutputVisibilityRule {
    std::string action;               // e.g. "P1_act_l"
    std::array<std::string, 4> boxes; // e.g. "P1_O1lA" .. "P1_O4lA"
};

// The sixteen action lists with group boxes, in the order their handlers run after a decode:
// input 1's seven (events 1 and 2, events 3 and 4, frequency on and off, packets), input 2's
// four, then alarms 1 to 5.
const std::vector<OutputVisibilityRule>& outputVisibilityRules();

// An alarm's time box and its weekday boxes are enabled exactly when its enable box is
// ticked; the action list and the group boxes are not affected.
struct AlarmEnableRule {
    std::string enable;              // e.g. "Alrm1_en"
    std::string time;                // e.g. "Alrm1_t"
    std::array<std::string, 7> days; // Monday .. Sunday, e.g. "Alrm1_d1" .. "Alrm1_d7"
};

// Alarms 1 to 5.
const std::vector<AlarmEnableRule>& alarmEnableRules();

} // namespace programmer::image
