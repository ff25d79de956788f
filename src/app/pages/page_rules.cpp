/*
 * Carries the state of one control over to the controls that depend on it. Nothing is connected
 * here: apply() must be called after each change, with all pointers set.
 */
#include "page_rules.h"

#include "image/visibility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

namespace programmer::app {

namespace pages {

void OutputVisibility::apply() const {
    const bool perOutput = image::outputBoxesShown(action->currentIndex());
    for (QGroupBox* box : boxes)
        box->setVisible(perOutput);
}

void AlarmEnabling::apply() const {
    const bool enabled = enable->isChecked();
    time->setEnabled(enabled);
    for (QCheckBox* day : days)
        day->setEnabled(enabled);
}

} // namespace pages

} // namespace programmer::app
