#include "input1_page.h"

#include "caption_text.h"
#include "event_tab.h"
#include "page_tabs.h"
#include "reaction_grid.h"
#include "unit_edit.h"

#include "app/widgets.h"

#include <QRect>
#include <QTabWidget>

namespace programmer::app {

namespace pages {

namespace {

namespace cap = image::captions;

// The two tabs "События 1 и 2" and "События 3 и 4" of the normal mode.
std::array<OutputVisibility, 4> buildNormalMode(QWidget* tab, const image::Input1& initial) {
    QTabWidget* tabs = makeTabs(tab, QStringLiteral("PageControl4"), QRect(0, 0, 515, 555));
    EventTabLook look{{{4, 272}, 20, 44}, 213, caption(cap::kPulseOnTight)};
    const EventTabRules first =
        makeEventTab(addTab(tabs, QStringLiteral("TabSheet16"), caption(cap::kEvents12Tab)), look,
                     {QStringLiteral("P1"), image::naming::input1Events12}, initial.events12);
    look.pulseOnLabel = OutputBoxLook{}.pulseOnLabel;
    const EventTabRules second =
        makeEventTab(addTab(tabs, QStringLiteral("TabSheet17"), caption(cap::kEvents34Tab)), look,
                     {QStringLiteral("P11"),
                      image::naming::input1Events34,
                      {QStringLiteral("Enable11l"), QStringLiteral("Enable11h")}},
                     initial.events34, {initial.enableFall34, initial.enableRise34});
    return {first[0], first[1], second[0], second[1]};
}

// One of the tabs "При появлении" and "При пропадании": how long the frequency must hold,
// in steps of 250 ms, and what then happens.
OutputVisibility buildFrequencyEvent(QWidget* tab, const QString& timeName, const std::string& time,
                                     const QString& actionName, const image::OutputNaming& naming,
                                     const image::Reaction& initial) {
    app::makeLabel(tab, caption(cap::kHoldTime), 12, 12);
    makeEditWithUnit(tab, timeName, 96, 9, 41, time, caption(cap::kQuarterSeconds));
    return makeReactionGrid(tab, actionName, naming, initial, 40);
}

// The frequency band and the two tabs of the frequency mode, "При появлении" first.
std::array<OutputVisibility, 2> buildFrequencyMode(QWidget* tab, const image::Input1& initial) {
    app::makeLabel(tab, caption(cap::kFrequencyFrom), 0, 9);
    makeEditWithUnit(tab, QStringLiteral("Fr_l"), 64, 5, 65, initial.freqLow, caption(cap::kHertz));
    app::makeLabel(tab, caption(cap::kFrequencyTo), 156, 9);
    makeEditWithUnit(tab, QStringLiteral("Fr_h"), 180, 5, 65, initial.freqHigh,
                     caption(cap::kHertz));
    QTabWidget* tabs = makeTabs(tab, QStringLiteral("PageControl3"), QRect(0, 28, 497, 469));
    return {buildFrequencyEvent(
                addTab(tabs, QStringLiteral("TabSheet14"), caption(cap::kFrequencyOnTab)),
                QStringLiteral("Fr_on_l"), initial.freqOnTime, QStringLiteral("P1_act_fr_on"),
                image::naming::input1FreqOn(), initial.freqOn),
            buildFrequencyEvent(
                addTab(tabs, QStringLiteral("TabSheet15"), caption(cap::kFrequencyOffTab)),
                QStringLiteral("Fr_off_l"), initial.freqOffTime, QStringLiteral("P1_act_fr_off"),
                image::naming::input1FreqOff(), initial.freqOff)};
}

// A lower and an upper limit on one row: "<row> от" [lower] "до" [upper].
void addLimits(QWidget* tab, const QString& row, int rowX, int y, const QString& lower,
               const std::string& lowerText, const QString& upper, const std::string& upperText) {
    app::makeLabel(tab, row, rowX, y + 4);
    app::makeEdit(tab, lower, 152, y, 53, app::fromUtf8(lowerText));
    app::makeLabel(tab, caption(cap::kUpTo), 210, y + 4);
    app::makeEdit(tab, upper, 228, y, 53, app::fromUtf8(upperText));
}

// The limits of a packet of pulses and what happens when one arrives.
OutputVisibility buildPacketMode(QWidget* tab, const image::Input1& initial) {
    addLimits(tab, caption(cap::kPulseLimits), 4, 4, QStringLiteral("Pulse_l"), initial.pulseMin,
              QStringLiteral("Pulse_l1"), initial.pulseMax);
    addLimits(tab, caption(cap::kPauseLimits), 16, 28, QStringLiteral("Pause_l"), initial.pauseMin,
              QStringLiteral("Pause_l1"), initial.pauseMax);
    app::makeLabel(tab, caption(cap::kCount), 64, 56);
    app::makeEdit(tab, QStringLiteral("PP_num"), 152, 52, 53, app::fromUtf8(initial.packetCount));
    return makeReactionGrid(tab, QStringLiteral("P1_act_PP"), image::naming::input1Packet(),
                            initial.packet, 84);
}

} // namespace

Input1Rules buildInput1Page(QWidget* page, const image::Input1& initial) {
    app::makeLabel(page, caption(cap::kInput1Mode), 0, 4);
    app::makeCombo(page, QStringLiteral("Port1_mode"), 44, 0, 145, image::input1ModeItems(),
                   initial.mode);
    QTabWidget* modes = makeTabs(page, QStringLiteral("PageControl2"), QRect(0, 24, 523, 583));
    const auto normal = buildNormalMode(
        addTab(modes, QStringLiteral("TabSheet12"), caption(cap::kNormalModeTab)), initial);
    const auto frequency = buildFrequencyMode(
        addTab(modes, QStringLiteral("TabSheet13"), caption(cap::kFrequencyModeTab)), initial);
    const OutputVisibility packet = buildPacketMode(
        addTab(modes, QStringLiteral("TabSheet10"), caption(cap::kPacketModeTab)), initial);
    return {normal[0], normal[1], normal[2], normal[3], frequency[0], frequency[1], packet};
}

} // namespace pages

} // namespace programmer::app
