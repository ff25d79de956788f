#pragma once

#include "items.h"
#include "settings.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace programmer::image {

// Where the window shows a control: each caption exactly as the window writes it (see
// captions.h), empty where the control has none.
struct Captions {
    std::string_view page{};    // tab caption of its page, e.g. «Вход 1»
    std::string_view tab{};     // tab on its page: «В режиме обычного входа»
    std::string_view subtab{};  // tab within that tab, e.g. «События 1 и 2»
    std::string_view heading{}; // frame heading, transition column or row it sits under
    std::string_view group{};   // title of its group box, e.g. «Выход 1 : »
    std::string_view label{};   // its own label or check box text
    std::string_view unit{};    // the unit after an edit box, e.g. "ms"
    // Said to a screen reader before the label, where the window's captions alone would leave
    // two controls alike: the caption of the row that "до" continues, "Действие" for an action
    // list, which shows no caption of its own. Not part of captionPath().
    std::string_view spoken{};
};

// One form control bound to its field of a Settings value, under the control's name.
// A list refers to its index, an edit box to its text, a check box to its state.
struct ControlRef {
    std::string name;
    std::variant<int*, std::string*, bool*> value;
    const ItemList* items = nullptr; // lists only
    // Edit boxes that hold only some texts (the masked time box) say which.
    bool (*accepts)(std::string_view text) = nullptr;
    Captions captions{};
};

// Every control that Settings holds, bound to the fields of `settings`, in the window's order:
// page by page, and within a page tab by tab and column by column. This one table serves the
// window's binding and the command-line tool's JSON alike.
std::vector<ControlRef> controlsOf(Settings& settings);

// Names of the controls of one output group box, as the form spells them.
struct OutputBoxNames {
    std::string box;      // group box, e.g. "P1_O1lA"
    std::string mode;     // mode list, e.g. "P1O1_mode_l"
    std::string pulseOn;  // e.g. "P1O1l_ll"
    std::string pulseOff; // e.g. "P1O1l_lh"
    std::string count;    // e.g. "P1O1l_n"
};

// The naming pattern of a set of four output group boxes: for output n,
// box = boxPrefix + "O" + n + boxSuffix, mode = prefix + n + modeSuffix,
// edits = prefix + n + infix + "_ll" / "_lh" / "_n".
struct OutputNaming {
    std::string boxPrefix;              // "P1_", "P11_", "A1_"
    std::string boxSuffix;              // "lA", "fr_on_A", "_PP_A", "A"
    std::string prefix;                 // "P1O", "P3O", "A1O"
    std::string modeSuffix;             // "_mode_l", "_mode_fron", "_mode"
    std::string infix;                  // "l", "fr_on", "PP", ""
    OutputBoxNames output(int n) const; // n = 1..4
};

// The names of the two transition columns of a tab (an event tab of inputs 1 and 2, or the
// page of input 3 or 4): with prefix "P2" the times P2_l_l and P2_l_h and the action lists
// P2_act_l and P2_act_h; with enable prefix "Enable21" the boxes Enable21l and Enable21h.
// The left column is the 1-->0 transition (rise = false), the right one the 0-->1.
struct TransitionNaming {
    std::string prefix;
    std::string enablePrefix;                     // empty on a tab without enable boxes
    OutputNaming (*outputs)(bool rise) = nullptr; // group boxes under each column, if any
    std::string time(bool rise) const;
    std::string action(bool rise) const;
    std::string enable(bool rise) const; // empty on a tab without enable boxes
};

// The names of an alarm page's controls: with prefix "Alrm1" the boxes Alrm1_en, Alrm1_t,
// Alrm1_d1 .. Alrm1_d7 and the action list Alrm1_act, above the group boxes A1_O1A ...
struct AlarmNaming {
    std::string prefix;
    OutputNaming outputs;
    std::string enable() const;
    std::string time() const;
    std::string day(int d) const; // d = 1 (Monday) .. 7
    std::string action() const;
};

// The names of a device-state frame of the main page: with state "stop" the level lists
// Port1_stop_st .. Port4_stop_st; with no-scan prefix "S_" the boxes S_1ns .. S_4ns; and
// the "Перейти в Sleep" box, e.g. Stop_sleep.
struct StateNaming {
    std::string state;
    std::string noScanPrefix; // empty in a frame without no-scan boxes
    std::string sleep;
    std::string level(int n) const;  // n = 1..4
    std::string noScan(int n) const; // empty in a frame without no-scan boxes
};

// The name of every settings control of the form, so that the pages and the table above
// use the same names: renaming a control here renames it on its page and in the table.
namespace naming {
OutputNaming input1Events12(bool rise);
OutputNaming input1Events34(bool rise);
OutputNaming input1FreqOn();
OutputNaming input1FreqOff();
OutputNaming input1Packet();
OutputNaming input2Events12(bool rise);
OutputNaming input2Events34(bool rise);
OutputNaming alarm(int k); // k = 1..5

TransitionNaming input1Events12Tab();    // P1
TransitionNaming input1Events34Tab();    // P11, Enable11
TransitionNaming input2Events12Tab();    // P2
TransitionNaming input2Events34Tab();    // P21, Enable21
TransitionNaming simpleInput(int input); // input 3 or 4: P3, P4
AlarmNaming alarmPage(int k);            // k = 1..5

// The main page's device-state frames and the transmit duration.
StateNaming stopState();     // Port1_stop_st, S_1ns, Stop_sleep
StateNaming transmitState(); // Port1_tr_st, Tx_sleep
StateNaming recordState();   // Port1_wr_st, R_1ns, Rec_sleep
inline constexpr std::string_view kTransmitDuration = "Tr_len";

// Input 1: the mode list, the frequency band and its two events, the packet limits.
inline constexpr std::string_view kInput1Mode = "Port1_mode";
inline constexpr std::string_view kFrequencyLow = "Fr_l";
inline constexpr std::string_view kFrequencyHigh = "Fr_h";
inline constexpr std::string_view kFrequencyOnTime = "Fr_on_l";
inline constexpr std::string_view kFrequencyOnAction = "P1_act_fr_on";
inline constexpr std::string_view kFrequencyOffTime = "Fr_off_l";
inline constexpr std::string_view kFrequencyOffAction = "P1_act_fr_off";
inline constexpr std::string_view kPulseMin = "Pulse_l";
inline constexpr std::string_view kPulseMax = "Pulse_l1";
inline constexpr std::string_view kPauseMin = "Pause_l";
inline constexpr std::string_view kPauseMax = "Pause_l1";
inline constexpr std::string_view kPacketCount = "PP_num";
inline constexpr std::string_view kPacketAction = "P1_act_PP";
} // namespace naming

} // namespace programmer::image
