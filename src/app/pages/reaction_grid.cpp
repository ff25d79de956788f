/*
 * Places an action list with its four output boxes below it, all measured from y.
 */
#include "reaction_grid.h"

#include "app/widgets.h"

#include <QPoint>

namespace programmer::app {

namespace pages {

namespace {
constexpr int kLeft = 12;
// The left box ends at 12 + 217 = 229, 11 pixels before the right one.
constexpr int kRight = 240;
constexpr int kActionWidth = 217;
constexpr int kFirstRow = 24;   // below the action list
constexpr int kSecondRow = 132; // one group box and a gap further
} // namespace

void makeReactionGrid(QWidget* parent, const QString& actionName, const image::OutputNaming& naming,
                      const image::Reaction& initial, int y) {
    app::makeCombo(parent, actionName, kLeft, y, kActionWidth, image::actionItems(),
                   initial.action);
    // Outputs 1 and 2 form the upper row, 3 and 4 the lower.
    makeOutputBoxes(parent, naming, initial.outputs,
                    {QPoint(kLeft, y + kFirstRow), QPoint(kRight, y + kFirstRow),
                     QPoint(kLeft, y + kSecondRow), QPoint(kRight, y + kSecondRow)});
}

} // namespace pages

} // namespace programmer::app
