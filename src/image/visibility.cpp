/*
 * Builds the tables that tie action lists to their output group boxes and alarm enable boxes to
 * the boxes they control. Control names come from the naming helpers, so the tables follow the
 * form's naming scheme. Each table is built on the first call and the same vector is returned
 * afterwards, so callers may keep the reference while the program runs.
 */
#include "visibility.h"

#include "controls.h"
#include "items.h"

namespace programmer::image {

namespace {

// Outputs are numbered from 1 in the naming helpers but from 0 in the array, hence n - 1.
OutputVisibilityRule rule(std::string action, const OutputNaming& outputs) {
    OutputVisibilityRule result{std::move(action), {}};
    for (int n = 1; n <= 4; ++n)
        result.boxes[n - 1] = outputs.output(n).box;
    return result;
}

void addTransitions(std::vector<OutputVisibilityRule>& rules, const TransitionNaming& tab) {
    // False comes first, so the fall rule precedes the rise rule of each tab.
    for (const bool rise : {false, true})
        rules.push_back(rule(tab.action(rise), tab.outputs(rise)));
}

} // namespace

bool outputBoxesShown(int actionIndex) {
    // The decoders read output records under this same condition, so the boxes are shown just when
    // their values count.
    return actionIndex == item::kPerOutput;
}

const std::vector<OutputVisibilityRule>& outputVisibilityRules() {
    // The order of the pushes is the order callers rely on for running handlers: 2 + 2 + 3 rules
    // for input 1, 4 for input 2, 5 for the alarms, sixteen in all.
    static const std::vector<OutputVisibilityRule> rules = [] {
        std::vector<OutputVisibilityRule> all;
        addTransitions(all, naming::input1Events12Tab());
        addTransitions(all, naming::input1Events34Tab());
        all.push_back(rule(std::string(naming::kFrequencyOnAction), naming::input1FreqOn()));
        all.push_back(rule(std::string(naming::kFrequencyOffAction), naming::input1FreqOff()));
        all.push_back(rule(std::string(naming::kPacketAction), naming::input1Packet()));
        addTransitions(all, naming::input2Events12Tab());
        addTransitions(all, naming::input2Events34Tab());
        for (int k = 1; k <= 5; ++k) {
            const AlarmNaming alarm = naming::alarmPage(k);
            all.push_back(rule(alarm.action(), alarm.outputs));
        }
        return all;
    }();
    return rules;
}

const std::vector<AlarmEnableRule>& alarmEnableRules() {
    static const std::vector<AlarmEnableRule> rules = [] {
        std::vector<AlarmEnableRule> all;
        for (int k = 1; k <= 5; ++k) {
            const AlarmNaming alarm = naming::alarmPage(k);
            // This local hides the function rule() inside the loop; the days are filled in below,
            // day 1 at index 0.
            AlarmEnableRule rule{alarm.enable(), alarm.time(), {}};
            for (int d = 1; d <= 7; ++d)
                rule.days[d - 1] = alarm.day(d);
            all.push_back(std::move(rule));
        }
        return all;
    }();
    return rules;
}

} // namespace programmer::image
