#include "decoded_form.h"

#include "image/codec.h"
#include "image/describe.h"

#include <type_traits>
#include <variant>

namespace programmer::sheet {

namespace {

// A text that number conversion and the time box never produce, so a decode never leaves it.
constexpr const char* kForeignText = "\x7f";

// Every control of `settings` changed to a value that no decode gives: a list to index -1,
// an edit box to a foreign text, a check box to its opposite.
image::Settings foreignTo(const image::Settings& settings) {
    image::Settings other = settings;
    for (const image::ControlRef& control : image::controlsOf(other))
        std::visit(
            [](auto* field) {
                using Field = std::remove_pointer_t<decltype(field)>;
                if constexpr (std::is_same_v<Field, int>)
                    *field = -1;
                else if constexpr (std::is_same_v<Field, bool>)
                    *field = !*field;
                else
                    *field = kForeignText;
            },
            control.value);
    return other;
}

} // namespace

// The decode runs twice: onto `base` and onto a form that differs from it in every control.
// A control that comes out the same from both was set from the image; one the decode left
// alone keeps the value it had, and those differ. Where the image leaves an action list
// alone, the records behind it then also differ, so they count as not set either.
DecodedForm::DecodedForm(const image::Image& image, const image::Settings& base)
    : m_settings(std::make_unique<image::Settings>(base)) {
    image::decode(image, *m_settings);
    image::Settings other = foreignTo(base);
    image::decode(image, other);

    m_controls = image::controlsOf(*m_settings);
    const std::vector<image::ControlRef> others = image::controlsOf(other);
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const void* field =
            std::visit([](auto* p) -> const void* { return p; }, m_controls[i].value);
        m_byField.emplace(field, Entry{i, image::sameValue(m_controls[i], others[i])});
    }
}

bool DecodedForm::isSet(const void* field) const {
    const auto found = m_byField.find(field);
    return found != m_byField.end() && found->second.set;
}

const image::ControlRef* DecodedForm::control(const void* field) const {
    const auto found = m_byField.find(field);
    return found == m_byField.end() ? nullptr : &m_controls[found->second.index];
}

std::vector<std::string> DecodedForm::setControls() const {
    std::vector<std::string> names;
    for (const image::ControlRef& control : m_controls)
        if (m_byField.at(std::visit([](auto* p) -> const void* { return p; }, control.value)).set)
            names.push_back(control.name);
    return names;
}

} // namespace programmer::sheet
