/*
 * Lays out an input page as two transition headers, falling on the left and rising on the right,
 * each filled from its half of the initial settings.
 */
#include "simple_input_page.h"

#include "transition_column.h"

namespace programmer::app {

namespace pages {

void buildSimpleInputPage(QWidget* page, int input, const std::array<QString, 2>& labels,
                          const image::SimpleInput& initial) {
    const ColumnLayout layout{{8, 276}, 12, 40};
    const image::TransitionNaming naming = image::naming::simpleInput(input);
    for (Side side : kSides) {
        const bool rise = side == Side::Rise;
        // The side's enum value is the index into labels, so Fall takes labels[0] and Rise
        // labels[1].
        makeTransitionHeader(page, layout, side,
                             transitionNames(naming, side, labels[static_cast<int>(side)]),
                             rise ? initial.timeRise : initial.timeFall, image::simpleActionItems(),
                             rise ? initial.actionRise : initial.actionFall);
    }
}

} // namespace pages

} // namespace programmer::app
