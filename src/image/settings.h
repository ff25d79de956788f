#pragma once

#include <array>
#include <string>
#include <string_view>

namespace programmer::image {

// Every setting that the configuration image carries, held as the form holds it:
// a drop-down list as its item index, an edit box as its raw text (converted only when
// encoding), a check box as a bool. Default-constructed values are the form's initial state.

// One output group box: a mode list and its three edit boxes.
struct OutputAction {
    int mode = 0;                 // mode list (_mode...)
    std::string pulseOn = "100";  // «Длительность 1», ms (_ll)
    std::string pulseOff = "100"; // «Длительность 0», ms (_lh)
    std::string count = "1";      // «Количество» (_n)
};
using OutputActions = std::array<OutputAction, 4>;

// An action list with the four output group boxes that apply when it stands at index 0.
struct Reaction {
    int action = 0;
    OutputActions outputs;
};

// One watched transition of an input: its time in ms and its reaction.
struct Transition {
    std::string time;
    Reaction reaction;
};

// The two transitions of an event pair: 1-->0 ("fall", names ending in l) and
// 0-->1 ("rise", names ending in h).
struct EventPair {
    Transition fall;
    Transition rise;
};

enum Input1Mode { kNormalMode = 0, kFrequencyMode = 1, kPacketMode = 2 };

struct Input1 {
    int mode = kNormalMode;
    bool enableFall34 = false; // Enable11l
    bool enableRise34 = false; // Enable11h
    EventPair events12{{"100", {}}, {"100", {}}};
    EventPair events34{{"200", {}}, {"200", {}}};
    // Frequency mode.
    std::string freqLow = "1000";  // Fr_l, Hz
    std::string freqHigh = "2000"; // Fr_h, Hz
    std::string freqOnTime = "1";  // Fr_on_l, steps of 250 ms
    std::string freqOffTime = "1"; // Fr_off_l, steps of 250 ms
    Reaction freqOn;               // «При появлении»
    Reaction freqOff;              // «При пропадании»
    // Packet mode.
    std::string pulseMin = "400";  // Pulse_l
    std::string pulseMax = "600";  // Pulse_l1
    std::string pauseMin = "400";  // Pause_l
    std::string pauseMax = "600";  // Pause_l1
    std::string packetCount = "3"; // PP_num
    Reaction packet;
};

struct Input2 {
    bool enableFall34 = false; // Enable21l
    bool enableRise34 = false; // Enable21h
    EventPair events12{{"100", {}}, {"100", {}}};
    EventPair events34{{"200", {}}, {"200", {}}};
};

// Inputs 3 and 4: a transition time and a state-switch action per transition.
struct SimpleInput {
    std::string timeFall = "100";
    std::string timeRise = "100";
    int actionFall = 0;
    int actionRise = 0;
};

// The alarm time box holds five characters, the colon third, empty positions as blanks.
inline constexpr const char* kEmptyAlarmTime = "  :  ";

// Whether a text is one that the alarm time box can hold: "07:30", " 7: 5", "  :  ".
inline bool isAlarmTimeText(std::string_view text) {
    if (text.size() != 5 || text[2] != ':')
        return false;
    for (std::size_t i : {0u, 1u, 3u, 4u})
        if (text[i] != ' ' && (text[i] < '0' || text[i] > '9'))
            return false;
    return true;
}

struct Alarm {
    bool enabled = false;
    std::string time = kEmptyAlarmTime;
    std::array<bool, 7> days{}; // Monday .. Sunday
    Reaction reaction;
};

enum Level { kLevel0 = 0, kLevel1 = 1, kLevelZ = 2 };
using Levels = std::array<int, 4>; // outputs 1..4

struct MainState {
    Levels stopLevels{kLevelZ, kLevelZ, kLevelZ, kLevelZ};
    Levels recordLevels{kLevelZ, kLevelZ, kLevelZ, kLevelZ};
    Levels transmitLevels{kLevelZ, kLevelZ, kLevelZ, kLevelZ};
    std::string transmitMinutes = "60"; // Tr_len
    std::array<bool, 4> stopNoScan{};   // S_1ns .. S_4ns
    std::array<bool, 4> recordNoScan{}; // R_1ns .. R_4ns
    // The three "Перейти в Sleep" boxes are not part of the image; they live here so that
    // the command-line tool can carry every control of the form.
    bool stopSleep = false;
    bool transmitSleep = false;
    bool recordSleep = false;
};

struct Settings {
    MainState main;
    Input1 input1;
    Input2 input2;
    std::array<SimpleInput, 2> inputs34; // inputs 3 and 4
    std::array<Alarm, 5> alarms;
};

} // namespace programmer::image
