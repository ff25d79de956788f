/*
 * Stores inputs 3 and 4 in bytes 235..240, two time bytes per input followed by one action byte
 * per input. Encoding and decoding both take their positions from bytesOf, so the layout is
 * defined in one place.
 */
#include "steps.h"

#include "image/codes.h"
#include "image/number.h"

namespace programmer::image::steps {

namespace {
// Per input: the 0-->1 time comes before the 1-->0 time; the action bytes follow both pairs.
constexpr int kTimes = 235, kActions = 239;

struct Bytes {
    int timeRise, timeFall, action;
};
// Index 0 (input 3) gives rise 235, fall 236, action 239; index 1 (input 4) gives 237, 238 and
// 240. An index above 1 would make the time positions run into the action bytes.
Bytes bytesOf(std::size_t input) {
    const int i = static_cast<int>(input);
    return {kTimes + 2 * i, kTimes + 2 * i + 1, kActions + i};
}
} // namespace

void encodeInputs34(const std::array<SimpleInput, 2>& inputs, Image& image) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const Bytes at = bytesOf(i);
        image[at.timeRise] = durationByte(inputs[i].timeRise);
        image[at.timeFall] = durationByte(inputs[i].timeFall);
    }
    // The action byte puts fall first, in the high nibble, unlike the times, where rise comes
    // first.
    for (std::size_t i = 0; i < inputs.size(); ++i)
        image[bytesOf(i).action] = actionCode(inputs[i].actionFall, Nibble::High) |
                                   actionCode(inputs[i].actionRise, Nibble::Low);
}

void decodeInputs34(const Image& image, std::array<SimpleInput, 2>& inputs) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const Bytes at = bytesOf(i);
        inputs[i].timeRise = durationText(image[at.timeRise]);
        inputs[i].timeFall = durationText(image[at.timeFall]);
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        decodeAction(image[bytesOf(i).action], Nibble::High, inputs[i].actionFall);
        decodeAction(image[bytesOf(i).action], Nibble::Low, inputs[i].actionRise);
    }
}

} // namespace programmer::image::steps
