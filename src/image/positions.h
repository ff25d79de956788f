#pragma once

#include <cstddef>
#include <vector>

// Which image bytes store which controls, found by running the codec itself rather than
// written down a second time.
namespace programmer::image {

// For each of the 256 image positions, the controls whose values the byte stores, as indices
// into the controlsOf order, ascending. Reserved bytes and bytes no control uses are empty.
// Computed on first use, then kept.
const std::vector<std::vector<std::size_t>>& controlsAtPositions();

// For each control in the controlsOf order, the image positions that store it, ascending.
// The "Перейти в Sleep" boxes, which the image does not carry, have none.
const std::vector<std::vector<std::size_t>>& positionsOfControls();

} // namespace programmer::image
