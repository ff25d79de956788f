/*
 * Carries the main page's state: output levels and the transmit duration in bytes 0..3, the
 * no-scan boxes in bytes 241 and 242. Each byte belongs wholly to this state, so encoding assigns
 * it instead of ORing bits in. The sleep boxes of MainState are not touched in either direction.
 */
#include "steps.h"

#include "image/codes.h"
#include "image/number.h"

namespace programmer::image::steps {

namespace {
constexpr int kStopLevels = 0, kRecordLevels = 1, kTransmitLevels = 2, kTransmitMinutes = 3;
constexpr int kStopNoScan = 241, kRecordNoScan = 242;
constexpr int kMinutesStep = 5;

// Four boxes in bits 7..4, box 1 in the highest.
std::uint8_t flagBits(const std::array<bool, 4>& boxes) {
    // Boxes 1 and 3 ticked give 0x80 + 0x20 = 0xA0; the low nibble stays zero.
    std::uint8_t byte = 0;
    for (int n = 0; n < 4; ++n)
        if (boxes[n])
            byte |= static_cast<std::uint8_t>(0x80 >> n);
    return byte;
}
void setFlags(std::uint8_t byte, std::array<bool, 4>& boxes) {
    // Uses the same masks as flagBits and overwrites all four boxes; bits 3..0 of the byte are
    // ignored.
    for (int n = 0; n < 4; ++n)
        boxes[n] = byte & (0x80 >> n);
}
} // namespace

void encodeMainLevels(const MainState& state, Image& image) {
    image[kStopLevels] = levelCode(state.stopLevels);
    image[kRecordLevels] = levelCode(state.recordLevels);
    image[kTransmitLevels] = levelCode(state.transmitLevels);
    image[kTransmitMinutes] = toByte(state.transmitMinutes, kMinutesStep);
}

void decodeMainLevels(const Image& image, MainState& state) {
    decodeLevels(image[kStopLevels], state.stopLevels);
    decodeLevels(image[kRecordLevels], state.recordLevels);
    decodeLevels(image[kTransmitLevels], state.transmitLevels);
    // Encoder and decoder must pass the same step, or the minutes would change on a round trip.
    state.transmitMinutes = fromByte(image[kTransmitMinutes], kMinutesStep);
}

void encodeNoScanFlags(const MainState& state, Image& image) {
    image[kStopNoScan] = flagBits(state.stopNoScan);
    image[kRecordNoScan] = flagBits(state.recordNoScan);
}

void decodeNoScanFlags(const Image& image, MainState& state) {
    setFlags(image[kStopNoScan], state.stopNoScan);
    setFlags(image[kRecordNoScan], state.recordNoScan);
}

} // namespace programmer::image::steps
