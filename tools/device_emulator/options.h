#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace programmer::emulator {

// What the emulated device does, as chosen on its command line.
struct Options {
    std::string memoryFile; // initial memory (.cff); zero-filled when empty
    std::string dumpFile;   // memory written here after every completed image write
    std::string logFile;    // every received byte appended here
    bool silent = false;
    std::set<int> wrongEcho;           // first echo of these positions is wrong
    std::set<int> alwaysWrongEcho;     // every echo of these positions is wrong
    std::set<int> doubleEcho;          // first echo of these positions is sent twice
    std::set<int> garble;              // first byte received at these positions is inverted
    std::optional<int> startInWrite;   // image position of an unfinished write at start
    std::map<int, std::uint8_t> stuck; // memory positions that hold a value and ignore writes
    std::optional<int> readCount;      // bytes sent on "R"; all 256 when unset
    bool wrongClockAnswer = false;
    bool shortClock = false;
    std::optional<long> hangupAfter;        // received bytes after which the pty is closed
    std::optional<int> abandonWriteAfterMs; // silence that resets an unfinished image write
    bool flood = false;                     // endless output after the first received byte
    bool pace = false;
    int latencyMs = 0;    // adapter latency timer; 0: bytes pass at once
    int jitterMs = 0;     // each release of the adapter up to this much later
    int turnaroundMs = 0; // the device's pause before each answer
    int lateMs = 0;       // a further pause before the first answer to each command
    int extraBytes = 0;   // bytes sent after each answer, as if it went on
    std::optional<std::pair<int, int>> stallRead; // image position, ms: a pause inside "R"
    int spacingMs = 0;                            // least time between two bytes sent
    std::optional<int> chatterMs;                 // another sender: a byte every MS ms
    std::array<std::uint8_t, 4> clock{};
    bool helpShown = false; // --help: the usage was printed, nothing more to do
};

// Parses argv; on a bad or unknown option prints the reason to stderr and returns nothing.
std::optional<Options> parseOptions(int argc, char** argv);

} // namespace programmer::emulator
