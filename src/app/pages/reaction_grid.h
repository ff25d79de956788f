#pragma once

#include "output_box.h"

namespace programmer::app {

namespace pages {

// An action list at (12, y), 217 wide, and its four group boxes under it in a two-by-two
// grid: outputs 1 and 2 in the upper row, 3 and 4 in the lower. The frequency and packet
// tabs of input 1 and the alarm pages share this shape.
void makeReactionGrid(QWidget* parent, const QString& actionName, const image::OutputNaming& naming,
                      const image::Reaction& initial, int y);

} // namespace pages

} // namespace programmer::app
