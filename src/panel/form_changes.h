#pragma once

#include "image/describe.h"
#include "image/settings.h"

namespace programmer::panel {

// Whether the form holds changes: whether its settings differ from those it held when last
// loaded, saved, read or written. A change undone by hand is no change.
class CleanForm {
public:
    explicit CleanForm(const image::Settings& settings = {}) : m_clean(settings) {}

    void markClean(const image::Settings& settings) { m_clean = settings; }
    bool holdsChanges(const image::Settings& settings) const {
        return !image::differingControls(m_clean, settings).empty();
    }

private:
    image::Settings m_clean;
};

} // namespace programmer::panel
