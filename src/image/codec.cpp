#include "codec.h"

#include "steps/steps.h"

namespace programmer::image {

// Both walks run in one fixed order over the image; the decoder's later input 1 steps depend
// on the mode that byte 4 has set.

Image encode(const Settings& s) {
    Image image{};
    steps::encodeMainLevels(s.main, image);
    steps::encodeInput1Flags(s.input1, image);
    steps::encodeInput2Flags(s.input2, image);
    steps::encodeInput1Mode(s.input1, image);
    steps::encodeInput2Events12(s.input2, image);
    steps::encodeInput1Events34(s.input1, image);
    steps::encodeInput2Events34(s.input2, image);
    steps::encodeAlarms(s.alarms, image);
    steps::encodeInputs34(s.inputs34, image);
    steps::encodeNoScanFlags(s.main, image);
    return image;
}

void decode(const Image& image, Settings& s) {
    steps::decodeMainLevels(image, s.main);
    steps::decodeInput1Flags(image, s.input1);
    steps::decodeInput2Flags(image, s.input2);
    steps::decodeInput1Mode(image, s.input1);
    steps::decodeInput2Events12(image, s.input2);
    steps::decodeInput1Events34(image, s.input1);
    steps::decodeInput2Events34(image, s.input2);
    steps::decodeAlarms(image, s.alarms);
    steps::decodeInputs34(image, s.inputs34);
    steps::decodeNoScanFlags(image, s.main);
}

} // namespace programmer::image
