/*
 * Builds a tab with two columns, one for the falling and one for the rising transition. For both
 * sides it picks the settings and the column's x, then places an optional enable box, the
 * transition header and four output boxes below one another.
 */
#include "event_tab.h"

#include "caption_text.h"

#include "app/widgets.h"

#include <QCheckBox>
#include <QPoint>

namespace programmer::app {

namespace pages {

namespace {
constexpr int kEnableWidth = 125;
constexpr int kEnableX = 4; // the left enable box; the right one stands at the column's x
// Rows are 108 apart and a box is 101 high, which leaves a gap of 7.
constexpr std::array<int, 4> kBoxRows{72, 180, 288, 396};
} // namespace

void makeEventTab(QWidget* tab, const EventTabLook& look, const EventTabNames& names,
                  const image::EventPair& initial, std::array<bool, 2> enabled) {
    for (Side side : kSides) {
        // The side's value indexes the column positions, the labels and the enable flags, so
        // callers list the falling side first and the rising side second.
        const int column = static_cast<int>(side);
        const bool rise = side == Side::Rise;
        const image::Transition& transition = rise ? initial.rise : initial.fall;
        const int x = look.columns.x[column];
        // Without a prefix there is no box to tick and `enabled` is ignored, so callers may leave
        // it out.
        if (!names.naming.enablePrefix.empty()) {
            QCheckBox* enable = app::makeCheck(tab, app::fromUtf8(names.naming.enable(rise)),
                                               caption(image::captions::kEnableEvent),
                                               rise ? x : kEnableX, 0, kEnableWidth);
            enable->setChecked(enabled[column]);
        }
        makeTransitionHeader(tab, look.columns, side,
                             transitionNames(names.naming, side, names.labels[column]),
                             transition.time, image::actionItems(), transition.reaction.action);
        std::array<QPoint, 4> at;
        for (std::size_t n = 0; n < at.size(); ++n)
            at[n] = QPoint(x, kBoxRows[n]);
        OutputBoxLook boxLook;
        // Just the right column's width can be changed; the left one keeps the default.
        boxLook.width = rise ? look.rightBoxWidth : kOutputBoxWidth;
        boxLook.pulseOnLabel = look.pulseOnLabel;
        makeOutputBoxes(tab, names.naming.outputs(rise), transition.reaction.outputs, at, boxLook);
    }
}

} // namespace pages

} // namespace programmer::app
