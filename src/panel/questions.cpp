/*
 * Builds the operator's question boxes as plain data, leaving it to the caller to show them and
 * act on the button index.
 */
#include "panel/questions.h"

#include "words/operator_messages.h"

#include "image/describe.h"
#include "image/held_value.h"

namespace programmer::panel {

std::optional<Question> heldValuesQuestion(const image::Settings& settings, Proceed proceed) {
    const std::vector<image::UnheldValue> unheld = image::unheldValues(settings);
    if (unheld.empty())
        return std::nullopt;
    std::string text = words::held_values::kIntro;
    for (const image::UnheldValue& value : unheld)
        text += "\n" + image::unheldLine(value);
    // The indexes keep their defaults: button 0 goes on, while Enter and Escape both choose 1,
    // Cancel.
    return Question{
        words::held_values::kTitle,
        text,
        {proceed == Proceed::Write ? words::held_values::kWriteAsIs : words::held_values::kSaveAsIs,
         words::kCancel}};
}

Question saveChangesQuestion() {
    // Accept 0, reject 2, preferred 0, discard 1: Enter saves, Escape cancels.
    return {words::kTitle,
            words::save_changes::kQuestion,
            {words::save_changes::kSave, words::save_changes::kDiscard, words::kCancel},
            0,
            2,
            0,
            1};
}

} // namespace programmer::panel
