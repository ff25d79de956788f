/*
 * Maps input 2 to two bits of byte 4 and two event-pair blocks at 42 and 104. The blocks are
 * encoded and decoded whatever the enable bits say, so these steps do not depend on each other's
 * order.
 */
#include "steps.h"

#include "image/codes.h"

namespace programmer::image::steps {

namespace {
constexpr int kFlags = 4;
// Input 1 keeps its flags in the upper bits of the same byte, hence the ORs when encoding: both
// enables add 0x03 and must leave the rest alone.
constexpr std::uint8_t kEnableFall34 = 0x02, kEnableRise34 = 0x01;
constexpr int kEvents12 = 42, kEvents34 = 104;
} // namespace

void encodeInput2Flags(const Input2& input, Image& image) {
    if (input.enableFall34)
        image[kFlags] |= kEnableFall34;
    if (input.enableRise34)
        image[kFlags] |= kEnableRise34;
}

void decodeInput2Flags(const Image& image, Input2& input) {
    input.enableFall34 = image[kFlags] & kEnableFall34;
    input.enableRise34 = image[kFlags] & kEnableRise34;
}

void encodeInput2Events12(const Input2& input, Image& image) {
    encodeEventPair(input.events12, &image[kEvents12]);
}
void decodeInput2Events12(const Image& image, Input2& input) {
    decodeEventPair(&image[kEvents12], input.events12);
}
void encodeInput2Events34(const Input2& input, Image& image) {
    encodeEventPair(input.events34, &image[kEvents34]);
}
void decodeInput2Events34(const Image& image, Input2& input) {
    decodeEventPair(&image[kEvents34], input.events34);
}

} // namespace programmer::image::steps
