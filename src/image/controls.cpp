#include "controls.h"

namespace cfg {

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
OutputNaming input1Events34(bool rise) {
    return {"P11_", side(rise) + "A", "P3O", "_mode_" + side(rise), side(rise)};
}
OutputNaming input1FreqOn() {
    return {"P1_", "fr_on_A", "P1O", "_mode_fron", "fr_on"};
}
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
OutputNaming alarm(int k) {
    const std::string digit = std::to_string(k);
    return {"A" + digit + "_", "A", "A" + digit + "O", "_mode", ""};
}
} // namespace naming

namespace {

class Table {
public:
    void list(std::string name, int& index, const ItemList& items) {
        m_refs.push_back({std::move(name), &index, &items});
    }
    void edit(std::string name, std::string& text, bool (*accepts)(std::string_view) = nullptr) {
        m_refs.push_back({std::move(name), &text, nullptr, accepts});
    }
    void check(std::string name, bool& state) { m_refs.push_back({std::move(name), &state}); }

    void outputs(const OutputNaming& naming, OutputActions& outputs) {
        for (int n = 1; n <= 4; ++n) {
            const OutputBoxNames names = naming.output(n);
            OutputAction& out = outputs[n - 1];
            list(names.mode, out.mode, modeItems());
            edit(names.pulseOn, out.pulseOn);
            edit(names.pulseOff, out.pulseOff);
            edit(names.count, out.count);
        }
    }

    // The controls of one tab of events: names like P1_l_l, P1_act_l and its group boxes.
    void eventPair(const std::string& prefix, EventPair& pair, OutputNaming (*naming)(bool)) {
        edit(prefix + "_l_l", pair.fall.time);
        edit(prefix + "_l_h", pair.rise.time);
        list(prefix + "_act_l", pair.fall.reaction.action, actionItems());
        list(prefix + "_act_h", pair.rise.reaction.action, actionItems());
        outputs(naming(false), pair.fall.reaction.outputs);
        outputs(naming(true), pair.rise.reaction.outputs);
    }

    std::vector<ControlRef> take() { return std::move(m_refs); }

private:
    std::vector<ControlRef> m_refs;
};

void mainPage(Table& t, MainState& m) {
    for (int n = 1; n <= 4; ++n) {
        const std::string digit = std::to_string(n);
        t.list("Port" + digit + "_stop_st", m.stopLevels[n - 1], levelItems());
        t.list("Port" + digit + "_wr_st", m.recordLevels[n - 1], levelItems());
        t.list("Port" + digit + "_tr_st", m.transmitLevels[n - 1], levelItems());
        t.check("S_" + digit + "ns", m.stopNoScan[n - 1]);
        t.check("R_" + digit + "ns", m.recordNoScan[n - 1]);
    }
    t.edit("Tr_len", m.transmitMinutes);
    t.check("Stop_sleep", m.stopSleep);
    t.check("Tx_sleep", m.transmitSleep);
    t.check("Rec_sleep", m.recordSleep);
}

void input1Page(Table& t, Input1& in) {
    t.list("Port1_mode", in.mode, input1ModeItems());
    t.check("Enable11l", in.enableFall34);
    t.check("Enable11h", in.enableRise34);
    t.eventPair("P1", in.events12, naming::input1Events12);
    t.eventPair("P11", in.events34, naming::input1Events34);
    t.edit("Fr_l", in.freqLow);
    t.edit("Fr_h", in.freqHigh);
    t.edit("Fr_on_l", in.freqOnTime);
    t.edit("Fr_off_l", in.freqOffTime);
    t.list("P1_act_fr_on", in.freqOn.action, actionItems());
    t.list("P1_act_fr_off", in.freqOff.action, actionItems());
    t.outputs(naming::input1FreqOn(), in.freqOn.outputs);
    t.outputs(naming::input1FreqOff(), in.freqOff.outputs);
    t.edit("Pulse_l", in.pulseMin);
    t.edit("Pulse_l1", in.pulseMax);
    t.edit("Pause_l", in.pauseMin);
    t.edit("Pause_l1", in.pauseMax);
    t.edit("PP_num", in.packetCount);
    t.list("P1_act_PP", in.packet.action, actionItems());
    t.outputs(naming::input1Packet(), in.packet.outputs);
}

void input2Page(Table& t, Input2& in) {
    t.check("Enable21l", in.enableFall34);
    t.check("Enable21h", in.enableRise34);
    t.eventPair("P2", in.events12, naming::input2Events12);
    t.eventPair("P21", in.events34, naming::input2Events34);
}

void simpleInputPage(Table& t, int input, SimpleInput& in) {
    const std::string prefix = std::string("P").append(std::to_string(input));
    t.edit(prefix + "_l_l", in.timeFall);
    t.edit(prefix + "_l_h", in.timeRise);
    t.list(prefix + "_act_l", in.actionFall, simpleActionItems());
    t.list(prefix + "_act_h", in.actionRise, simpleActionItems());
}

void alarmPage(Table& t, int k, Alarm& alarm) {
    const std::string prefix = "Alrm" + std::to_string(k);
    t.check(prefix + "_en", alarm.enabled);
    t.edit(prefix + "_t", alarm.time, isAlarmTimeText);
    for (int d = 1; d <= 7; ++d)
        t.check(prefix + "_d" + std::to_string(d), alarm.days[d - 1]);
    t.list(prefix + "_act", alarm.reaction.action, actionItems());
    t.outputs(naming::alarm(k), alarm.reaction.outputs);
}

} // namespace

std::vector<ControlRef> controlsOf(Settings& s) {
    Table t;
    mainPage(t, s.main);
    input1Page(t, s.input1);
    input2Page(t, s.input2);
    simpleInputPage(t, 3, s.inputs34[0]);
    simpleInputPage(t, 4, s.inputs34[1]);
    for (int k = 1; k <= 5; ++k)
        alarmPage(t, k, s.alarms[k - 1]);
    return t.take();
}

} // namespace cfg
