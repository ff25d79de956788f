#pragma once

#include "settings.h"

#include <cstdint>

namespace programmer::image {

// The two nibbles of a shared byte: the 1-->0 transition takes the high one,
// the 0-->1 transition the low one.
enum class Nibble { High, Low };

// Level code: the levels of the four outputs in one device state ("Z" bit 0x01 << n,
// "1" bit 0x10 << n). Decoding gives "Z" over "1" over "0".
std::uint8_t levelCode(const Levels& levels);
void decodeLevels(std::uint8_t byte, Levels& levels);

// Transition action code: one bit per index 0..3 (0x80 .. 0x10, or 0x08 .. 0x01); any other
// index sets nothing. Decoding tests the bits from the highest down, so the lowest set bit
// wins; without a set bit the index is kept.
std::uint8_t actionCode(int index, Nibble nibble);
void decodeAction(std::uint8_t byte, Nibble nibble, int& index);

// Output mode code: index 0 sets nothing, indexes 1..4 one bit each (0x80 .. 0x10, or
// 0x08 .. 0x01). Decoding starts from index 0; the lowest set bit wins.
std::uint8_t modeCode(int index, Nibble nibble);
int decodeMode(std::uint8_t byte, Nibble nibble);

// Output action records: one per output, `stride` bytes apart. A transition's mode code goes
// into its nibble of the record's first byte, its three numbers ("Длительность 1",
// "Длительность 0" in ms, "Количество") into offsets 1..3 (high nibble) or 4..6 (low nibble).
// The alarms use the first four bytes of this shape, high nibble only.
inline constexpr int kRecordSize = 7;
inline constexpr int kAlarmRecordSize = 4;
void encodeOutputRecords(const OutputActions& outputs, Nibble nibble, std::uint8_t* records,
                         int stride = kRecordSize);
// Sets all four mode lists (a nibble without a set bit gives index 0) and numbers.
void decodeOutputRecords(const std::uint8_t* records, Nibble nibble, OutputActions& outputs,
                         int stride = kRecordSize);

// An action byte with the records it governs. The action lists of the two nibbles and the
// owners of the two sides of the records are usually the same transitions; input 1's
// frequency mode crosses them.
template <class R> struct BasicReactionPair {
    R& highAction;
    R& lowAction;
    R& highRecords;
    R& lowRecords;
};
using ReactionPair = BasicReactionPair<Reaction>;
using ConstReactionPair = BasicReactionPair<const Reaction>;
void encodeReactions(const ConstReactionPair& pair, std::uint8_t* actionByte,
                     std::uint8_t* records);
// Decodes both action lists first; then each side's records only when the owner of that side
// stands at index 0, so the records behind a state switch keep their values.
void decodeReactions(std::uint8_t actionByte, const std::uint8_t* records,
                     const ReactionPair& pair);

// The 31-byte event-pair block: the two transition times, the action byte, four records.
inline constexpr int kPairActionOffset = 2;
inline constexpr int kPairRecordsOffset = 3;
void encodeEventPair(const EventPair& pair, std::uint8_t* block);
void decodeEventPair(const std::uint8_t* block, EventPair& pair);

} // namespace programmer::image
