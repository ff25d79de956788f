#pragma once

#include "image/settings.h"

#include <optional>
#include <string>
#include <vector>

namespace programmer::panel {

// A question box: its title and text, and its buttons in the order shown. The operator goes
// on with `accept`; `reject` is what Escape chooses and, unless `preferred` says otherwise,
// the button that Enter presses. `discard` goes on without keeping the form (-1: none).
struct Question {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    int accept = 0;
    int reject = 1;
    int preferred = 1;
    int discard = -1;
};

// What the operator is about to do with the form's image.
enum class Proceed { Write, Save };

// Before a write or a save: the values that the device will not hold as typed, one a line;
// nothing when every value fits.
std::optional<Question> heldValuesQuestion(const image::Settings& settings, Proceed proceed);

// Before the window closes with a form that holds changes.
Question saveChangesQuestion();

} // namespace programmer::panel
