#pragma once

#include "image/image.h"
#include "image/settings.h"

// The steps of the whole-image walk, one unit per page group. Each encode step writes into
// a zero-filled image; each decode step changes only what its rules set.
namespace programmer::image::steps {

// Main page: bytes 0..3 (state levels, transmit duration) and 241, 242 (no-scan flags).
void encodeMainLevels(const MainState& state, Image& image);
void decodeMainLevels(const Image& image, MainState& state);
void encodeNoScanFlags(const MainState& state, Image& image);
void decodeNoScanFlags(const Image& image, MainState& state);

// Input 1: its bits of byte 4, bytes 5..41 in its current mode, and bytes 73..103.
void encodeInput1Flags(const Input1& input, Image& image);
void decodeInput1Flags(const Image& image, Input1& input);
void encodeInput1Mode(const Input1& input, Image& image);
void decodeInput1Mode(const Image& image, Input1& input);
void encodeInput1Events34(const Input1& input, Image& image);
void decodeInput1Events34(const Image& image, Input1& input);

// Input 2: its bits of byte 4 and the event-pair blocks at 42 and 104.
void encodeInput2Flags(const Input2& input, Image& image);
void decodeInput2Flags(const Image& image, Input2& input);
void encodeInput2Events12(const Input2& input, Image& image);
void decodeInput2Events12(const Image& image, Input2& input);
void encodeInput2Events34(const Input2& input, Image& image);
void decodeInput2Events34(const Image& image, Input2& input);

// Inputs 3 and 4: bytes 235..240.
void encodeInputs34(const std::array<SimpleInput, 2>& inputs, Image& image);
void decodeInputs34(const Image& image, std::array<SimpleInput, 2>& inputs);

// Alarms 1 to 5: 20-byte blocks from byte 135.
void encodeAlarms(const std::array<Alarm, 5>& alarms, Image& image);
void decodeAlarms(const Image& image, std::array<Alarm, 5>& alarms);

} // namespace programmer::image::steps
