#pragma once

#include "settings.h"

#include <cstddef>
#include <vector>

// Which image bytes store which controls, found by running the codec itself rather than
// written down a second time.
namespace programmer::image {

// Forms from which a decode sets every control that the image stores: input 1 in each of
// its modes (each mode puts other controls into bytes 5..41), every alarm enabled (the
// decoder reads an alarm's days and time only then), the action lists at "Выбрать действия"
// (under which the records are read).
const std::vector<Settings>& decodingForms();

// For each of the 256 image positions, the controls whose values the byte stores, as indices
// into the controlsOf order, ascending. Reserved bytes and bytes no control uses are empty.
// Computed on first use, then kept.
const std::vector<std::vector<std::size_t>>& controlsAtPositions();

// For each control in the controlsOf order, the image positions that store it, ascending.
// The "Перейти в Sleep" boxes, which the image does not carry, have none.
const std::vector<std::vector<std::size_t>>& positionsOfControls();

} // namespace programmer::image
