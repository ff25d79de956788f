#include "input1_page.h"

#include "event_tab.h"
#include "page_tabs.h"
#include "reaction_grid.h"
#include "unit_edit.h"

#include "app/widgets.h"

#include <QRect>
#include <QTabWidget>

namespace pages {

namespace {

// The two tabs "События 1 и 2" and "События 3 и 4" of the normal mode.
std::array<OutputVisibility, 4> buildNormalMode(QWidget* tab, const cfg::Input1& initial) {
    QTabWidget* tabs = makeTabs(tab, QStringLiteral("PageControl4"), QRect(0, 0, 515, 555));
    EventTabLook look{{{4, 272}, 20, 44}, 213, QStringLiteral("Длительность 1:")};
    const EventTabRules first =
        makeEventTab(addTab(tabs, QStringLiteral("TabSheet16"), QStringLiteral("События 1 и 2")),
                     look, {QStringLiteral("P1"), cfg::naming::input1Events12}, initial.events12);
    look.pulseOnLabel = OutputBoxLook{}.pulseOnLabel;
    const EventTabRules second = makeEventTab(
        addTab(tabs, QStringLiteral("TabSheet17"), QStringLiteral("События 3 и 4")), look,
        {QStringLiteral("P11"),
         cfg::naming::input1Events34,
         {QStringLiteral("Enable11l"), QStringLiteral("Enable11h")}},
        initial.events34, {initial.enableFall34, initial.enableRise34});
    return {first[0], first[1], second[0], second[1]};
}

// One of the tabs "При появлении" and "При пропадании": how long the frequency must hold,
// in steps of 250 ms, and what then happens.
OutputVisibility buildFrequencyEvent(QWidget* tab, const QString& timeName, const std::string& time,
                                     const QString& actionName, const cfg::OutputNaming& naming,
                                     const cfg::Reaction& initial) {
    ui::makeLabel(tab, QStringLiteral("Длительность :"), 12, 12);
    makeEditWithUnit(tab, timeName, 96, 9, 41, time, QStringLiteral("x250ms"));
    return makeReactionGrid(tab, actionName, naming, initial, 40);
}

// The frequency band and the two tabs of the frequency mode, "При появлении" first.
std::array<OutputVisibility, 2> buildFrequencyMode(QWidget* tab, const cfg::Input1& initial) {
    ui::makeLabel(tab, QStringLiteral("Частота от :"), 0, 9);
    makeEditWithUnit(tab, QStringLiteral("Fr_l"), 64, 5, 65, initial.freqLow, QStringLiteral("Гц"));
    ui::makeLabel(tab, QStringLiteral("до :"), 156, 9);
    makeEditWithUnit(tab, QStringLiteral("Fr_h"), 180, 5, 65, initial.freqHigh,
                     QStringLiteral("Гц"));
    QTabWidget* tabs = makeTabs(tab, QStringLiteral("PageControl3"), QRect(0, 28, 497, 469));
    return {buildFrequencyEvent(
                addTab(tabs, QStringLiteral("TabSheet14"), QStringLiteral("При появлении")),
                QStringLiteral("Fr_on_l"), initial.freqOnTime, QStringLiteral("P1_act_fr_on"),
                cfg::naming::input1FreqOn(), initial.freqOn),
            buildFrequencyEvent(
                addTab(tabs, QStringLiteral("TabSheet15"), QStringLiteral("При пропадании")),
                QStringLiteral("Fr_off_l"), initial.freqOffTime, QStringLiteral("P1_act_fr_off"),
                cfg::naming::input1FreqOff(), initial.freqOff)};
}

// A lower and an upper limit on one row: "<caption> от" [lower] "до" [upper].
void addLimits(QWidget* tab, const QString& caption, int captionX, int y, const QString& lower,
               const std::string& lowerText, const QString& upper, const std::string& upperText) {
    ui::makeLabel(tab, caption, captionX, y + 4);
    ui::makeEdit(tab, lower, 152, y, 53, ui::fromUtf8(lowerText));
    ui::makeLabel(tab, QStringLiteral("до"), 210, y + 4);
    ui::makeEdit(tab, upper, 228, y, 53, ui::fromUtf8(upperText));
}

// The limits of a packet of pulses and what happens when one arrives.
OutputVisibility buildPacketMode(QWidget* tab, const cfg::Input1& initial) {
    addLimits(tab, QStringLiteral("Длительность посылки : от"), 4, 4, QStringLiteral("Pulse_l"),
              initial.pulseMin, QStringLiteral("Pulse_l1"), initial.pulseMax);
    addLimits(tab, QStringLiteral("Длительность паузы : от"), 16, 28, QStringLiteral("Pause_l"),
              initial.pauseMin, QStringLiteral("Pause_l1"), initial.pauseMax);
    ui::makeLabel(tab, QStringLiteral("Количество :"), 64, 56);
    ui::makeEdit(tab, QStringLiteral("PP_num"), 152, 52, 53, ui::fromUtf8(initial.packetCount));
    return makeReactionGrid(tab, QStringLiteral("P1_act_PP"), cfg::naming::input1Packet(),
                            initial.packet, 84);
}

} // namespace

Input1Rules buildInput1Page(QWidget* page, const cfg::Input1& initial) {
    ui::makeLabel(page, QStringLiteral("Режим :"), 0, 4);
    ui::makeCombo(page, QStringLiteral("Port1_mode"), 44, 0, 145, cfg::input1ModeItems(),
                  initial.mode);
    QTabWidget* modes = makeTabs(page, QStringLiteral("PageControl2"), QRect(0, 24, 523, 583));
    const auto normal = buildNormalMode(
        addTab(modes, QStringLiteral("TabSheet12"), QStringLiteral("В режиме обычного входа")),
        initial);
    const auto frequency = buildFrequencyMode(
        addTab(modes, QStringLiteral("TabSheet13"), QStringLiteral("В режиме измерения частоты")),
        initial);
    const OutputVisibility packet = buildPacketMode(
        addTab(modes, QStringLiteral("TabSheet10"), QStringLiteral("Прием посылок")), initial);
    return {normal[0], normal[1], normal[2], normal[3], frequency[0], frequency[1], packet};
}

} // namespace pages
