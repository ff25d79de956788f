#pragma once

#include "settings.h"

#include <cstdint>

namespace cfg {

// The two nibbles of a shared byte: the 1-->0 transition takes the high one,
// the 0-->1 transition the low one.
enum class Nibble { High, Low };

// Level code: the levels of the four outputs in one device state.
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

// The output action records of one transition: four 7-byte records starting at `records`.
// The transition's mode codes go into its nibble of each mode byte, its numbers into record
// offsets 1..3 (high nibble) or 4..6 (low nibble).
void encodeOutputRecords(const OutputActions& outputs, Nibble nibble, std::uint8_t* records);
// Resets the four mode lists first, then decodes modes and numbers.
void decodeOutputRecords(const std::uint8_t* records, Nibble nibble, OutputActions& outputs);

// The 31-byte event-pair block: two transition times, the action byte, four records.
// Decoding reads a side's records only when its action list stands at index 0 afterwards.
void encodeEventPair(const EventPair& pair, std::uint8_t* block);
void decodeEventPair(const std::uint8_t* block, EventPair& pair);

} // namespace cfg
