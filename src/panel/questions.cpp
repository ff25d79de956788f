#include "panel/questions.h"

#include "panel/texts.h"

#include "image/describe.h"
#include "image/held_value.h"

namespace programmer::panel {

std::optional<Question> heldValuesQuestion(const image::Settings& settings, Proceed proceed) {
    const std::vector<image::UnheldValue> unheld = image::unheldValues(settings);
    if (unheld.empty())
        return std::nullopt;
    std::string text = "Устройство сохранит не то, что набрано:\n";
    for (const image::UnheldValue& value : unheld)
        text += "\n" + image::unheldLine(value);
    return Question{
        "Проверка значений",
        text,
        {proceed == Proceed::Write ? "Записать как есть" : "Сохранить как есть", kCancel}};
}

Question saveChangesQuestion() {
    return {kTitle, "Сохранить изменения?", {"Сохранить", "Не сохранять", kCancel}, 0, 2, 0, 1};
}

} // namespace programmer::panel
