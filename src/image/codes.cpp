/*
 * Translates settings to and from the bytes of the image. An event pair is split into two times
 * and a reaction pair, which in turn becomes an action byte and four output records; lists are
 * stored as one-hot nibbles and numbers as single bytes. Mode codes are OR-ed into place, so
 * encoding needs zeroed records. Decoding takes the action byte before the records, because the
 * action decides whether they are read.
 */
#include "codes.h"

#include "items.h"
#include "number.h"

#include <type_traits>

namespace programmer::image {

namespace {
// The bit of position `slot` (0..3) of a one-hot nibble, highest bit first.
std::uint8_t nibbleBit(int slot, Nibble nibble) {
    // Slot 2 gives 0x80 >> 2 = 0x20 in the high nibble and 0x08 >> 2 = 0x02 in the low one.
    return static_cast<std::uint8_t>((nibble == Nibble::High ? 0x80 : 0x08) >> slot);
}
} // namespace

std::uint8_t levelCode(const Levels& levels) {
    std::uint8_t byte = 0;
    for (int n = 0; n < 4; ++n) {
        // For the second output (n = 1) "Z" sets 0x02 and "1" sets 0x20. Another level sets no
        // bit, which decodeLevels() reads as "0".
        if (levels[n] == kLevelZ)
            byte |= static_cast<std::uint8_t>(0x01 << n);
        else if (levels[n] == kLevel1)
            byte |= static_cast<std::uint8_t>(0x10 << n);
    }
    return byte;
}

void decodeLevels(std::uint8_t byte, Levels& levels) {
    for (int n = 0; n < 4; ++n) {
        if (byte & (0x01 << n))
            levels[n] = kLevelZ;
        else if (byte & (0x10 << n))
            levels[n] = kLevel1;
        else
            levels[n] = kLevel0;
    }
}

std::uint8_t actionCode(int index, Nibble nibble) {
    return index >= 0 && index <= 3 ? nibbleBit(index, nibble) : 0;
}

void decodeAction(std::uint8_t byte, Nibble nibble, int& index) {
    // The loop runs on after a match, so a later slot overrides an earlier one: 0xA0 in the high
    // nibble sets index 0, then 2.
    for (int slot = 0; slot < 4; ++slot)
        if (byte & nibbleBit(slot, nibble))
            index = slot;
}

std::uint8_t modeCode(int index, Nibble nibble) {
    // Index 0 needs no bit, so the bits start at index 1: index 3 in the low nibble is slot 2,
    // 0x02.
    return index >= 1 && index <= 4 ? nibbleBit(index - 1, nibble) : 0;
}

int decodeMode(std::uint8_t byte, Nibble nibble) {
    int index = 0;
    for (int slot = 0; slot < 4; ++slot)
        if (byte & nibbleBit(slot, nibble))
            index = slot + 1;
    return index;
}

namespace {
// Record offset of the first number of a transition: 1..3 for 1-->0, 4..6 for 0-->1.
int numbersOffset(Nibble nibble) {
    return nibble == Nibble::High ? 1 : 4;
}
} // namespace

// With a stride of 4 only the high nibble fits: the low side's numbers at offsets 4..6 would land
// in the next record.
void encodeOutputRecords(const OutputActions& outputs, Nibble nibble, std::uint8_t* records,
                         int stride) {
    for (std::size_t n = 0; n < outputs.size(); ++n) {
        std::uint8_t* record = records + stride * static_cast<int>(n);
        const OutputAction& out = outputs[n];
        // The other transition's code shares this byte and is written by a separate call, so a
        // plain assignment would erase it.
        record[0] |= modeCode(out.mode, nibble);
        std::uint8_t* numbers = record + numbersOffset(nibble);
        numbers[0] = durationByte(out.pulseOn);
        numbers[1] = durationByte(out.pulseOff);
        numbers[2] = countByte(out.count);
    }
}

void decodeOutputRecords(const std::uint8_t* records, Nibble nibble, OutputActions& outputs,
                         int stride) {
    for (std::size_t n = 0; n < outputs.size(); ++n) {
        const std::uint8_t* record = records + stride * static_cast<int>(n);
        OutputAction& out = outputs[n];
        out.mode = decodeMode(record[0], nibble);
        const std::uint8_t* numbers = record + numbersOffset(nibble);
        out.pulseOn = durationText(numbers[0]);
        out.pulseOff = durationText(numbers[1]);
        out.count = countText(numbers[2]);
    }
}

void encodeReactions(const ConstReactionPair& pair, std::uint8_t* actionByte,
                     std::uint8_t* records) {
    *actionByte = actionCode(pair.highAction.action, Nibble::High) |
                  actionCode(pair.lowAction.action, Nibble::Low);
    encodeOutputRecords(pair.highRecords.outputs, Nibble::High, records);
    encodeOutputRecords(pair.lowRecords.outputs, Nibble::Low, records);
}

void decodeReactions(std::uint8_t actionByte, const std::uint8_t* records,
                     const ReactionPair& pair) {
    decodeAction(actionByte, Nibble::High, pair.highAction.action);
    decodeAction(actionByte, Nibble::Low, pair.lowAction.action);
    // This tests the owner's index as it stands after both lists are decoded. If the action byte
    // had no bit for that list, the index from before the call decides.
    if (pair.highRecords.action == item::kPerOutput)
        decodeOutputRecords(records, Nibble::High, pair.highRecords.outputs);
    if (pair.lowRecords.action == item::kPerOutput)
        decodeOutputRecords(records, Nibble::Low, pair.lowRecords.outputs);
}

namespace {
// In an event pair each transition's action list governs its own side of the records.
template <class Pair> auto reactionsOf(Pair& pair) {
    // The inner parentheses make decltype see an expression, so a const pair yields const
    // Reaction; without them the member's declared type would lose the const, and the references
    // would not bind.
    return BasicReactionPair<std::remove_reference_t<decltype((pair.fall.reaction))>>{
        pair.fall.reaction, pair.rise.reaction, pair.fall.reaction, pair.rise.reaction};
}
} // namespace

void encodeEventPair(const EventPair& pair, std::uint8_t* block) {
    block[0] = durationByte(pair.fall.time);
    block[1] = durationByte(pair.rise.time);
    encodeReactions(reactionsOf(pair), block + kPairActionOffset, block + kPairRecordsOffset);
}

void decodeEventPair(const std::uint8_t* block, EventPair& pair) {
    pair.fall.time = durationText(block[0]);
    pair.rise.time = durationText(block[1]);
    decodeReactions(block[kPairActionOffset], block + kPairRecordsOffset, reactionsOf(pair));
}

} // namespace programmer::image
