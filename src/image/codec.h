#pragma once

#include "image.h"
#include "settings.h"

namespace programmer::image {

// Builds the configuration image from every setting, shown or hidden. The image starts
// zero-filled; bytes that no setting uses stay 0.
Image encode(const Settings& settings);

// Sets the settings from an image, in place: whatever the decoding rules leave alone
// (an action nibble without a set bit, the records behind a state switch, the controls of
// input 1's inactive modes, the times of a disabled alarm, the Sleep boxes) keeps its value.
// Accepts any 256 bytes.
void decode(const Image& image, Settings& settings);

} // namespace programmer::image
