#pragma once

#include "image/controls.h"
#include "image/image.h"
#include "image/settings.h"

#include <memory>
#include <unordered_map>

namespace programmer::sheet {

// The settings that a decode of an image gives, and which of them the decode sets. A control
// the decode leaves alone (the records behind a state switch, the controls of input 1's
// inactive modes, the days and time of a disabled alarm, the "Перейти в Sleep" boxes) is
// not something the device acts on, so the sheet leaves it out: whether a control takes
// effect is answered by the codec itself, not by a second copy of its rules.
class DecodedForm {
public:
    // Decodes `image` onto `base` (the form as it stands, or the initial form).
    DecodedForm(const image::Image& image, const image::Settings& base);

    const image::Settings& settings() const { return *m_settings; }

    // Whether the decode sets the control bound to `field`, a field of settings().
    bool isSet(const void* field) const;
    // The control bound to `field` (its captions and items), or nullptr.
    const image::ControlRef* control(const void* field) const;
    // The names of the controls the decode sets, in the control table's order.
    std::vector<std::string> setControls() const;

private:
    struct Entry {
        std::size_t index;
        bool set;
    };
    std::unique_ptr<image::Settings> m_settings; // the control table points into it
    std::vector<image::ControlRef> m_controls;
    std::unordered_map<const void*, Entry> m_byField;
};

} // namespace programmer::sheet
