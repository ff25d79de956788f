/*
 * Builds the header of one transition column: label, time edit with its unit, and action list. The
 * side picks the control names, the caption and the horizontal place, so one routine serves both
 * columns.
 */
#include "transition_column.h"

#include "caption_text.h"
#include "unit_edit.h"

#include "app/widgets.h"

#include <QComboBox>

namespace programmer::app {

namespace pages {

namespace {
constexpr int kColumnStep = 272; // from a left-column x to the same place on the right
constexpr int kLabelX = 8;
constexpr int kTimeX = 132;
constexpr int kTimeWidth = 57;
constexpr int kActionWidth = 217;
} // namespace

TransitionNames transitionNames(const image::TransitionNaming& naming, Side side,
                                const QString& label) {
    const bool rise = side == Side::Rise;
    return {label, app::fromUtf8(naming.time(rise)), app::fromUtf8(naming.action(rise))};
}

QComboBox* makeTransitionHeader(QWidget* parent, const ColumnLayout& layout, Side side,
                                const TransitionNames& names, const std::string& time,
                                const image::ItemList& items, int action) {
    const int column = static_cast<int>(side);
    // Only the label and the time edit move by this shift: on the Rise side they stand at 8 + 272
    // = 280 and 132 + 272 = 404. The action list takes its x from the layout instead.
    const int shift = kColumnStep * column;
    app::makeLabel(parent, caption(image::captions::transition(side == Side::Rise)),
                   kLabelX + shift, layout.textY, names.label);
    makeEditWithUnit(parent, names.time, kTimeX + shift, layout.textY - 2, kTimeWidth, time,
                     caption(image::captions::kMilliseconds));
    return app::makeCombo(parent, names.action, layout.x[column], layout.actionY, kActionWidth,
                          items, action);
}

} // namespace pages

} // namespace programmer::app
