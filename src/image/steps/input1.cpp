/*
 * Writes input 1 into the image and reads it back: its bits of byte 4, the block at 5..41 whose
 * meaning depends on the mode, and the second event pair at 73. The mode itself comes from byte 4,
 * so decodeInput1Flags has to run before decodeInput1Mode and decodeInput1Events34, which branch
 * on in.mode. Frequency and packet fields are written and read only in their own mode; a decode in
 * another mode leaves them as they were.
 */
#include "steps.h"

#include "image/codes.h"
#include "image/items.h"
#include "image/number.h"

#include <type_traits>

namespace programmer::image::steps {

namespace {
constexpr int kFlags = 4;
// Byte 4 is shared with input 2, which owns bits 0x02 and 0x01, so the flags are ORed in and rely
// on a zero-filled image. Frequency mode with both enables set contributes 0x40 + 0x08 + 0x04 =
// 0x4C.
constexpr std::uint8_t kNormalBit = 0x80, kFrequencyBit = 0x40, kPacketBit = 0x20;
constexpr std::uint8_t kEnableFall34 = 0x08, kEnableRise34 = 0x04;

// Bytes 5..35 have the event-pair layout in every mode; 36..41 hold the mode's parameters.
constexpr int kBlock = 5;
constexpr int kAction = kBlock + kPairActionOffset;   // 7
constexpr int kRecords = kBlock + kPairRecordsOffset; // 8
constexpr int kParams = 36;
constexpr int kEvents34 = 73;

// The frequency limits are stored in steps of 4 Hz, 16 bits, low byte first.
constexpr int kHzStep = 4;
// "2000" gives 500 steps, 0x01F4, stored as F4 then 01. The division drops the remainder, so
// "1003" is stored like "1000", as 250 steps. Only the low 16 bits of the step count are kept.
void putFrequency(const std::string& text, Image& image, int at) {
    const auto steps = static_cast<std::uint32_t>(parseNumber(text) / kHzStep);
    image[at] = static_cast<std::uint8_t>(steps & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(steps >> 8 & 0xFF);
}
// F4 01 reads as (244 + 256) * 4 = "2000"; the result is a multiple of 4 whatever text was
// encoded.
std::string frequencyText(const Image& image, int at) {
    return std::to_string((image[at] + 256 * image[at + 1]) * kHzStep);
}

// In the frequency mode the action byte carries "при появлении" high and "при пропадании"
// low, while the records carry them the other way round.
template <class In> auto frequencyReactions(In& input) {
    using R = std::remove_reference_t<decltype((input.freqOn))>;
    // The doubled parentheses in the decltype keep the constness of `input`, so the same mapping
    // serves the encoder with const reactions and the decoder with writable ones. The first two
    // members go to the action byte, the last two to the records.
    return BasicReactionPair<R>{input.freqOn, input.freqOff, input.freqOff, input.freqOn};
}

void encodeFrequency(const Input1& in, Image& image) {
    encodeReactions(frequencyReactions(in), &image[kAction], &image[kRecords]);
    putFrequency(in.freqLow, image, kParams);
    putFrequency(in.freqHigh, image, kParams + 2);
    image[kParams + 4] = countByte(in.freqOnTime);
    image[kParams + 5] = countByte(in.freqOffTime);
}

void decodeFrequency(const Image& image, Input1& in) {
    decodeReactions(image[kAction], &image[kRecords], frequencyReactions(in));
    in.freqLow = frequencyText(image, kParams);
    in.freqHigh = frequencyText(image, kParams + 2);
    in.freqOnTime = countText(image[kParams + 4]);
    in.freqOffTime = countText(image[kParams + 5]);
}

// The packet mode uses only the high nibbles and record offsets 1..3.
void encodePacket(const Input1& in, Image& image) {
    image[kAction] = actionCode(in.packet.action, Nibble::High);
    encodeOutputRecords(in.packet.outputs, Nibble::High, &image[kRecords]);
    // Minimums come before maximums, pulse and pause alternating: bytes 37..40 hold pulse min,
    // pause min, pulse max, pause max. Byte 41 is not written in this mode. decodePacket must keep
    // the same order.
    image[kParams] = countByte(in.packetCount);
    image[kParams + 1] = durationByte(in.pulseMin);
    image[kParams + 2] = durationByte(in.pauseMin);
    image[kParams + 3] = durationByte(in.pulseMax);
    image[kParams + 4] = durationByte(in.pauseMax);
}

void decodePacket(const Image& image, Input1& in) {
    decodeAction(image[kAction], Nibble::High, in.packet.action);
    // This tests the action decoded just above, so the order matters. For a state switch the
    // records are not read and the outputs keep their earlier values.
    if (in.packet.action == item::kPerOutput)
        decodeOutputRecords(&image[kRecords], Nibble::High, in.packet.outputs);
    in.packetCount = countText(image[kParams]);
    in.pulseMin = durationText(image[kParams + 1]);
    in.pauseMin = durationText(image[kParams + 2]);
    in.pulseMax = durationText(image[kParams + 3]);
    in.pauseMax = durationText(image[kParams + 4]);
}
} // namespace

void encodeInput1Flags(const Input1& in, Image& image) {
    switch (in.mode) {
    case kNormalMode:
        image[kFlags] |= kNormalBit;
        break;
    case kFrequencyMode:
        image[kFlags] |= kFrequencyBit;
        break;
    case kPacketMode:
        image[kFlags] |= kPacketBit;
        break;
    // An unknown mode sets no mode bit, and decodeInput1Flags reads such a byte as packet mode.
    default:
        break;
    }
    if (in.enableFall34)
        image[kFlags] |= kEnableFall34;
    if (in.enableRise34)
        image[kFlags] |= kEnableRise34;
}

void decodeInput1Flags(const Image& image, Input1& in) {
    const std::uint8_t flags = image[kFlags];
    // When several mode bits are set, normal wins over frequency and frequency over packet; packet
    // is also the fallback when none is set, so kPacketBit is never tested.
    in.mode = flags & kNormalBit      ? kNormalMode
              : flags & kFrequencyBit ? kFrequencyMode
                                      : kPacketMode;
    in.enableFall34 = flags & kEnableFall34;
    in.enableRise34 = flags & kEnableRise34;
}

void encodeInput1Mode(const Input1& in, Image& image) {
    // The two transition times of events 1 and 2 travel in every mode.
    image[kBlock] = durationByte(in.events12.fall.time);
    image[kBlock + 1] = durationByte(in.events12.rise.time);
    // The frequency and packet encoders start at the action byte, so without the two writes above
    // the event times would be missing from the image in those modes.
    switch (in.mode) {
    case kNormalMode:
        encodeEventPair(in.events12, &image[kBlock]);
        break;
    case kFrequencyMode:
        encodeFrequency(in, image);
        break;
    case kPacketMode:
        encodePacket(in, image);
        break;
    default:
        break;
    }
}

void decodeInput1Mode(const Image& image, Input1& in) {
    in.events12.fall.time = durationText(image[kBlock]);
    in.events12.rise.time = durationText(image[kBlock + 1]);
    switch (in.mode) {
    case kNormalMode:
        decodeEventPair(&image[kBlock], in.events12);
        break;
    case kFrequencyMode:
        decodeFrequency(image, in);
        break;
    case kPacketMode:
        decodePacket(image, in);
        break;
    default:
        break;
    }
}

void encodeInput1Events34(const Input1& in, Image& image) {
    encodeEventPair(in.events34, &image[kEvents34]);
}

void decodeInput1Events34(const Image& image, Input1& in) {
    // The block travels in every mode, but only the normal mode reads more than its times.
    if (in.mode == kNormalMode) {
        decodeEventPair(&image[kEvents34], in.events34);
        return;
    }
    // The actions and outputs of both transitions keep their earlier values here, although
    // encodeInput1Events34 writes the whole block in every mode.
    in.events34.fall.time = durationText(image[kEvents34]);
    in.events34.rise.time = durationText(image[kEvents34 + 1]);
}

} // namespace programmer::image::steps
