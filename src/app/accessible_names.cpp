/*
 * Walks the settings table and the form's widgets by a shared index and gives each widget found
 * its row's spoken name, plus the unit, if there is one, as its description.
 */
#include "accessible_names.h"

#include "form_binding.h"

#include "image/controls.h"
#include "image/describe.h"

#include <QWidget>

namespace programmer::app {

namespace {
QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
} // namespace

void nameForScreenReaders(const FormBinding& binding) {
    // The rows point into this object, so it must outlive the loop.
    image::Settings scratch;
    const std::vector<image::ControlRef> controls = image::controlsOf(scratch);
    for (std::size_t i = 0; i < controls.size() && i < binding.size(); ++i) {
        QWidget* widget = binding.widget(i);
        if (!widget)
            continue;
        widget->setAccessibleName(utf8(image::spokenName(controls[i])));
        if (!controls[i].captions.unit.empty())
            widget->setAccessibleDescription(utf8(controls[i].captions.unit));
    }
}

} // namespace programmer::app
