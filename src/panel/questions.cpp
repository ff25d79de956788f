#include "panel/questions.h"

#include "panel/texts.h"

#include "image/describe.h"
#include "image/held_value.h"

namespace programmer::panel {

std::optional<Question> heldValuesQuestion(const image::Settings& settings, Proceed proceed) {
    const std::vector<image::UnheldValue> unheld = image::unheldValues(settings);
    if (unheld.empty())
        return std::nullopt;
    std::string text = held_values::kIntro;
    for (const image::UnheldValue& value : unheld)
        text += "\n" + image::unheldLine(value);
    return Question{
        held_values::kTitle,
        text,
        {proceed == Proceed::Write ? held_values::kWriteAsIs : held_values::kSaveAsIs, kCancel}};
}

Question saveChangesQuestion() {
    return {kTitle,
            save_changes::kQuestion,
            {save_changes::kSave, save_changes::kDiscard, kCancel},
            0,
            2,
            0,
            1};
}

} // namespace programmer::panel
