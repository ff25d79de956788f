/*
 * Lists the window's controls as references that join a name, a pointer to the setting behind it
 * and the captions around it. The naming functions supply the parts from which control names are
 * assembled. The page functions walk the window in order, move the current place in Table::at and
 * add controls, each of which takes a copy of that place. controlsOf() runs them over one Settings
 * object and returns the collected list, whose pointers lead into that object.
 */
#include "controls.h"

#include "captions.h"

#include <array>

namespace programmer::image {

// The three number fields share one stem and differ in their endings. With prefix "P1O", infix "l"
// and n = 2 they are "P1O2l_ll", "P1O2l_lh" and "P1O2l_n"; the infix "fr_on" gives "P1O2fr_on_ll".
OutputBoxNames OutputNaming::output(int n) const {
    const std::string digit = std::to_string(n);
    return {boxPrefix + "O" + digit + boxSuffix, prefix + digit + modeSuffix,
            prefix + digit + infix + "_ll", prefix + digit + infix + "_lh",
            prefix + digit + infix + "_n"};
}

namespace naming {
static std::string side(bool rise) {
    return rise ? "h" : "l";
}

OutputNaming input1Events12(bool rise) {
    return {"P1_", side(rise) + "A", "P1O", "_mode_" + side(rise), side(rise)};
}
// "P3O" belongs to the second event tab of input 1, not to input 3, which has no output boxes.
// Input 2 uses "P4O" in the same way.
OutputNaming input1Events34(bool rise) {
    return {"P11_", side(rise) + "A", "P3O", "_mode_" + side(rise), side(rise)};
}
OutputNaming input1FreqOn() {
    return {"P1_", "fr_on_A", "P1O", "_mode_fron", "fr_on"};
}
// The mode part is spelled "frof" but the number part "fr_off", so neither can be derived from the
// other.
OutputNaming input1FreqOff() {
    return {"P1_", "fr_off_A", "P1O", "_mode_frof", "fr_off"};
}
OutputNaming input1Packet() {
    return {"P1_", "_PP_A", "P1O", "_mode_PP", "PP"};
}
OutputNaming input2Events12(bool rise) {
    return {"P2_", side(rise) + "A", "P2O", "_mode_" + side(rise), side(rise)};
}
OutputNaming input2Events34(bool rise) {
    return {"P21_", side(rise) + "A", "P4O", "_mode_" + side(rise), side(rise)};
}
// The infix is empty, so the ending follows the output's digit directly: alarm 3, output 1 gives
// "A3O1_ll".
OutputNaming alarm(int k) {
    const std::string digit = std::to_string(k);
    return {"A" + digit + "_", "A", "A" + digit + "O", "_mode", ""};
}

// The last member is a function, not a finished name set: eventPair() calls it once for each
// transition. The empty enable prefix marks a tab without enable boxes.
TransitionNaming input1Events12Tab() {
    return {"P1", {}, input1Events12};
}
TransitionNaming input1Events34Tab() {
    return {"P11", "Enable11", input1Events34};
}
TransitionNaming input2Events12Tab() {
    return {"P2", {}, input2Events12};
}
TransitionNaming input2Events34Tab() {
    return {"P21", "Enable21", input2Events34};
}
// The output naming function is null, so this set must not reach eventPair(), which calls it.
// simpleInputPage() asks just for the time and action names.
TransitionNaming simpleInput(int input) {
    return {std::string("P").append(std::to_string(input)), {}, nullptr};
}

AlarmNaming alarmPage(int k) {
    return {"Alrm" + std::to_string(k), alarm(k)};
}

StateNaming stopState() {
    return {"stop", "S_", "Stop_sleep"};
}
// The transmit state has no "do not scan" boxes; its empty prefix makes noScan() return an empty
// name.
StateNaming transmitState() {
    return {"tr", "", "Tx_sleep"};
}
StateNaming recordState() {
    return {"wr", "R_", "Rec_sleep"};
}
} // namespace naming

// The first "l" is fixed and the last letter tells the side: "P1_l_l" for 1-->0 and "P1_l_h" for
// 0-->1.
std::string TransitionNaming::time(bool rise) const {
    return prefix + "_l_" + naming::side(rise);
}
std::string TransitionNaming::action(bool rise) const {
    return prefix + "_act_" + naming::side(rise);
}
std::string TransitionNaming::enable(bool rise) const {
    return enablePrefix.empty() ? std::string() : enablePrefix + naming::side(rise);
}

// Output 2 in the stop state gives "Port2_stop_st".
std::string StateNaming::level(int n) const {
    return "Port" + std::to_string(n) + "_" + state + "_st";
}
// Input 2 in the stop state gives "S_2ns".
std::string StateNaming::noScan(int n) const {
    return noScanPrefix.empty() ? std::string() : noScanPrefix + std::to_string(n) + "ns";
}

std::string AlarmNaming::enable() const {
    return prefix + "_en";
}
std::string AlarmNaming::time() const {
    return prefix + "_t";
}
// Days count from 1 here, so the first alarm's Monday is "Alrm1_d1".
std::string AlarmNaming::day(int d) const {
    return prefix + "_d" + std::to_string(d);
}
std::string AlarmNaming::action() const {
    return prefix + "_act";
}

namespace {

namespace cap = captions;

// Collects the table, giving each control the captions of the place the window shows it at.
class Table {
public:
    // Where the next controls sit; the page functions move it as they walk the window.
    Captions at;

    // The entry keeps the addresses of the index and the item list, not copies, so both must
    // outlive the table's result.
    void list(std::string_view name, int& index, const ItemList& items,
              std::string_view label = {}) {
        add({std::string(name), &index, &items}, label);
    }
    // A list of actions, under the heading or on the tab whose event it reacts to.
    void action(std::string_view name, int& index, const ItemList& items = actionItems()) {
        // The list has no visible label, so the spoken word stands in for it. It is cleared right
        // after, or the next control would inherit it.
        at.spoken = cap::kAction;
        list(name, index, items);
        at.spoken = {};
    }
    // An edit box whose label continues the row of the one before it ("до").
    void rowEnd(std::string_view name, std::string& text, std::string_view row,
                std::string_view label, std::string_view unit = {}) {
        // "до" alone does not say which range it ends, so the spoken text carries the label that
        // opened the row, such as "Частота от :".
        at.spoken = row;
        edit(name, text, label, unit);
        at.spoken = {};
    }
    void edit(std::string_view name, std::string& text, std::string_view label,
              std::string_view unit = {}, bool (*accepts)(std::string_view) = nullptr) {
        // The null pointer fills the place of the item list, which an edit box does not have. The
        // last member is an optional check of the text; it stays null unless the caller passes
        // one.
        add({std::string(name), &text, nullptr, accepts}, label, unit);
    }
    void check(std::string_view name, bool& state, std::string_view label) {
        add({std::string(name), &state}, label);
    }

    // The four output group boxes of one action list.
    void outputs(const OutputNaming& naming, OutputActions& outputs,
                 std::string_view pulseOnLabel = cap::kPulseOn) {
        // Each output adds a mode list and three edit boxes, so one call adds 16 controls. The
        // group box gets no entry of its own; its title travels in the captions of its four
        // controls.
        for (int n = 1; n <= 4; ++n) {
            const OutputBoxNames names = naming.output(n);
            OutputAction& out = outputs[n - 1];
            at.group = cap::outputBox(n);
            list(names.mode, out.mode, modeItems());
            edit(names.pulseOn, out.pulseOn, pulseOnLabel, cap::kMilliseconds);
            edit(names.pulseOff, out.pulseOff, cap::kPulseOff, cap::kMilliseconds);
            edit(names.count, out.count, cap::kCount);
        }
        // Clearing the group keeps the next control, such as the time of the other transition,
        // from appearing inside output 4's box.
        at.group = {};
    }

    // One tab of events, column by column: under the heading "Переход ..." the time
    // (P1_l_l), the enable box if the tab has them (Enable11l), the action list (P1_act_l)
    // and its group boxes.
    void eventPair(const TransitionNaming& names, EventPair& pair, std::string_view pulseOnLabel,
                   std::array<bool*, 2> enables = {}) {
        // The 1-->0 column comes first, and enables follows the same order: [0] for fall, [1] for
        // rise. A null pointer means no enable box. A tab therefore adds 2 * 18 = 36 controls, or
        // 38 with both boxes.
        for (const bool rise : {false, true}) {
            Transition& transition = rise ? pair.rise : pair.fall;
            at.heading = cap::transition(rise);
            edit(names.time(rise), transition.time, cap::transition(rise), cap::kMilliseconds);
            if (bool* enable = enables[rise ? 1 : 0])
                check(names.enable(rise), *enable, cap::kEnableEvent);
            action(names.action(rise), transition.reaction.action);
            outputs(names.outputs(rise), transition.reaction.outputs, pulseOnLabel);
        }
        at.heading = {};
    }

    // Moves the list out, so the table is finished after this call.
    std::vector<ControlRef> take() { return std::move(m_refs); }

private:
    void add(ControlRef ref, std::string_view label, std::string_view unit = {}) {
        // The place is copied first because this assignment replaces the whole captions object; a
        // label or unit set earlier would be lost. The copy also lets at move on without changing
        // entries already added.
        ref.captions = at;
        ref.captions.label = label;
        ref.captions.unit = unit;
        m_refs.push_back(std::move(ref));
    }

    std::vector<ControlRef> m_refs;
};

// The three device-state frames, top to bottom: stop, transmit, record.
void mainPage(Table& t, MainState& m) {
    // Each page starts by assigning a fresh Captions, which drops any tab, subtab or heading left
    // by the page before.
    t.at = {cap::page(0)};
    t.at.heading = cap::kStopState;
    const StateNaming stop = naming::stopState();
    // Names and captions count outputs from 1, the arrays from 0, hence n - 1.
    for (int n = 1; n <= 4; ++n) {
        t.list(stop.level(n), m.stopLevels[n - 1], levelItems(), cap::levelRow(n));
        t.check(stop.noScan(n), m.stopNoScan[n - 1], cap::noScan(n));
    }
    t.check(stop.sleep, m.stopSleep, cap::kSleep);

    t.at.heading = cap::kTransmitState;
    const StateNaming transmit = naming::transmitState();
    for (int n = 1; n <= 4; ++n)
        t.list(transmit.level(n), m.transmitLevels[n - 1], levelItems(), cap::levelRow(n));
    t.edit(naming::kTransmitDuration, m.transmitMinutes, cap::kTransmitDuration, cap::kMinutes);
    t.check(transmit.sleep, m.transmitSleep, cap::kSleep);

    t.at.heading = cap::kRecordState;
    const StateNaming record = naming::recordState();
    for (int n = 1; n <= 4; ++n) {
        t.list(record.level(n), m.recordLevels[n - 1], levelItems(), cap::levelRow(n));
        t.check(record.noScan(n), m.recordNoScan[n - 1], cap::noScan(n));
    }
    t.check(record.sleep, m.recordSleep, cap::kSleep);
}

// The mode list, then the tabs of the normal, the frequency and the packet mode.
void input1Page(Table& t, Input1& in) {
    t.at = {cap::inputPage(1)};
    t.list(naming::kInput1Mode, in.mode, input1ModeItems(), cap::kInput1Mode);

    t.at.tab = cap::kNormalModeTab;
    t.at.subtab = cap::kEvents12Tab;
    // This tab writes its first duration label without the blank before the colon, so it passes
    // its own text.
    t.eventPair(naming::input1Events12Tab(), in.events12, cap::kPulseOnTight);
    t.at.subtab = cap::kEvents34Tab;
    t.eventPair(naming::input1Events34Tab(), in.events34, cap::kPulseOn,
                {&in.enableFall34, &in.enableRise34});

    t.at.tab = cap::kFrequencyModeTab;
    // The frequency limits sit on the mode tab itself, above its two subtabs. Without this reset
    // they would be listed under "События 3 и 4".
    t.at.subtab = {};
    t.edit(naming::kFrequencyLow, in.freqLow, cap::kFrequencyFrom, cap::kHertz);
    t.rowEnd(naming::kFrequencyHigh, in.freqHigh, cap::kFrequencyFrom, cap::kFrequencyTo,
             cap::kHertz);
    t.at.subtab = cap::kFrequencyOnTab;
    t.edit(naming::kFrequencyOnTime, in.freqOnTime, cap::kHoldTime, cap::kQuarterSeconds);
    t.action(naming::kFrequencyOnAction, in.freqOn.action);
    t.outputs(naming::input1FreqOn(), in.freqOn.outputs);
    t.at.subtab = cap::kFrequencyOffTab;
    t.edit(naming::kFrequencyOffTime, in.freqOffTime, cap::kHoldTime, cap::kQuarterSeconds);
    t.action(naming::kFrequencyOffAction, in.freqOff.action);
    t.outputs(naming::input1FreqOff(), in.freqOff.outputs);

    t.at.tab = cap::kPacketModeTab;
    // The packet tab has no subtabs, so the one left by the frequency mode is cleared.
    t.at.subtab = {};
    t.edit(naming::kPulseMin, in.pulseMin, cap::kPulseLimits);
    t.rowEnd(naming::kPulseMax, in.pulseMax, cap::kPulseLimits, cap::kUpTo);
    t.edit(naming::kPauseMin, in.pauseMin, cap::kPauseLimits);
    t.rowEnd(naming::kPauseMax, in.pauseMax, cap::kPauseLimits, cap::kUpTo);
    t.edit(naming::kPacketCount, in.packetCount, cap::kCount);
    t.action(naming::kPacketAction, in.packet.action);
    t.outputs(naming::input1Packet(), in.packet.outputs);
}

// Input 2 has no mode level, so its event tabs are direct tabs of the page, where input 1 has them
// as subtabs.
void input2Page(Table& t, Input2& in) {
    t.at = {cap::inputPage(2)};
    t.at.tab = cap::kEvents12Tab;
    t.eventPair(naming::input2Events12Tab(), in.events12, cap::kPulseOn);
    t.at.tab = cap::kEvents34Tab;
    t.eventPair(naming::input2Events34Tab(), in.events34, cap::kPulseOn,
                {&in.enableFall34, &in.enableRise34});
}

// Inputs 3 and 4: per column the time and a state-switch action list.
void simpleInputPage(Table& t, int input, SimpleInput& in) {
    t.at = {cap::inputPage(input)};
    const TransitionNaming names = naming::simpleInput(input);
    for (const bool rise : {false, true}) {
        t.at.heading = cap::transition(rise);
        t.edit(names.time(rise), rise ? in.timeRise : in.timeFall, cap::transition(rise),
               cap::kMilliseconds);
        // The heading is still set when the loop ends; the next page's fresh Captions clears it.
        t.action(names.action(rise), rise ? in.actionRise : in.actionFall, simpleActionItems());
    }
}

void alarmPage(Table& t, int k, Alarm& alarm) {
    t.at = {cap::alarmPage(k)};
    const AlarmNaming names = naming::alarmPage(k);
    t.check(names.enable(), alarm.enabled, cap::kAlarmEnable);
    // The alarm time is the one edit box that passes a check of its text.
    t.edit(names.time(), alarm.time, cap::kAlarmTime, {}, isAlarmTimeText);
    t.at.heading = cap::kAlarmDays;
    // Here d runs from 1 for the names, while days and weekday() count from 0: d = 7 pairs "_d7"
    // with days[6] and "Вс".
    for (int d = 1; d <= 7; ++d)
        t.check(names.day(d), alarm.days[d - 1], cap::weekday(d - 1));
    // The action list and output boxes are not part of the days frame, so its heading ends here.
    t.at.heading = {};
    t.action(names.action(), alarm.reaction.action);
    t.outputs(names.outputs, alarm.reaction.outputs);
}

} // namespace

// The pages are added in tab order, which fixes the order of the result. The entries point into s,
// so s must stay alive and in place while they are used; writing through them changes s directly.
std::vector<ControlRef> controlsOf(Settings& s) {
    Table t;
    mainPage(t, s.main);
    input1Page(t, s.input1);
    input2Page(t, s.input2);
    // inputs34 starts at input 3: element 0 is input 3 and element 1 is input 4.
    simpleInputPage(t, 3, s.inputs34[0]);
    simpleInputPage(t, 4, s.inputs34[1]);
    for (int k = 1; k <= 5; ++k)
        alarmPage(t, k, s.alarms[k - 1]);
    return t.take();
}

} // namespace programmer::image
