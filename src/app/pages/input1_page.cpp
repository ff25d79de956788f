/*
 * Builds the page of the first input: a mode list above three tabs, one for each mode. A helper
 * per mode fills its tab from the same settings, using makeEventTab for the transitions and
 * makeReactionGrid for the frequency and packet reactions. All three tabs are built whatever the
 * initial mode is, and nothing here connects the list to the tabs.
 */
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
namespace naming = image::naming;

// The two tabs "События 1 и 2" and "События 3 и 4" of the normal mode.
void buildNormalMode(QWidget* tab, const image::Input1& initial) {
    QTabWidget* tabs = makeTabs(tab, QStringLiteral("PageControl4"), QRect(0, 0, 515, 555));
    // The columns start at 4 and 272, and the right boxes are 213 wide instead of the default 217,
    // so they end at 485.
    EventTabLook look{{{4, 272}, 20, 44}, 213, caption(cap::kPulseOnTight)};
    makeEventTab(addTab(tabs, QStringLiteral("TabSheet16"), caption(cap::kEvents12Tab)), look,
                 {naming::input1Events12Tab()}, initial.events12);
    // The first tab has already copied its label, so changing the look now affects the second tab
    // alone, which returns to the default caption. Columns and box width stay the same.
    look.pulseOnLabel = OutputBoxLook{}.pulseOnLabel;
    // The enable flags go in column order, falling before rising.
    makeEventTab(addTab(tabs, QStringLiteral("TabSheet17"), caption(cap::kEvents34Tab)), look,
                 {naming::input1Events34Tab()}, initial.events34,
                 {initial.enableFall34, initial.enableRise34});
}

// One of the tabs "При появлении" and "При пропадании": how long the frequency must hold,
// in steps of 250 ms, and what then happens.
void buildFrequencyEvent(QWidget* tab, std::string_view timeName, const std::string& time,
                         std::string_view actionName, const image::OutputNaming& naming,
                         const image::Reaction& initial) {
    app::makeLabel(tab, caption(cap::kHoldTime), 12, 12);
    makeEditWithUnit(tab, app::fromUtf8(timeName), 96, 9, 41, time, caption(cap::kQuarterSeconds));
    // With the grid at 40, the action list stands at 40 and the output boxes at 64 and 172, the
    // lower ones ending at 273.
    makeReactionGrid(tab, app::fromUtf8(actionName), naming, initial, 40);
}

// The frequency band and the two tabs of the frequency mode, "При появлении" first.
void buildFrequencyMode(QWidget* tab, const image::Input1& initial) {
    // Labels stand 4 pixels lower than their edit boxes to bring the text level with the boxes'
    // contents.
    app::makeLabel(tab, caption(cap::kFrequencyFrom), 0, 9);
    makeEditWithUnit(tab, app::fromUtf8(naming::kFrequencyLow), 64, 5, 65, initial.freqLow,
                     caption(cap::kHertz));
    app::makeLabel(tab, caption(cap::kFrequencyTo), 156, 9);
    makeEditWithUnit(tab, app::fromUtf8(naming::kFrequencyHigh), 180, 5, 65, initial.freqHigh,
                     caption(cap::kHertz));
    // Starts at 28, under the row with the band limits.
    QTabWidget* tabs = makeTabs(tab, QStringLiteral("PageControl3"), QRect(0, 28, 497, 469));
    // The order of the addTab calls is the order of the tabs. Names, time and reaction of one
    // event must be passed together, since nothing checks that they belong to each other.
    buildFrequencyEvent(addTab(tabs, QStringLiteral("TabSheet14"), caption(cap::kFrequencyOnTab)),
                        naming::kFrequencyOnTime, initial.freqOnTime, naming::kFrequencyOnAction,
                        naming::input1FreqOn(), initial.freqOn);
    buildFrequencyEvent(addTab(tabs, QStringLiteral("TabSheet15"), caption(cap::kFrequencyOffTab)),
                        naming::kFrequencyOffTime, initial.freqOffTime, naming::kFrequencyOffAction,
                        naming::input1FreqOff(), initial.freqOff);
}

// A lower and an upper limit on one row: "<row> от" [lower] "до" [upper].
void addLimits(QWidget* tab, const QString& row, int rowX, int y, std::string_view lower,
               const std::string& lowerText, std::string_view upper, const std::string& upperText) {
    // rowX moves just the caption; the edit boxes keep fixed positions, so the rows line up under
    // each other.
    app::makeLabel(tab, row, rowX, y + 4);
    app::makeEdit(tab, app::fromUtf8(lower), 152, y, 53, app::fromUtf8(lowerText));
    app::makeLabel(tab, caption(cap::kUpTo), 210, y + 4);
    // The lower box ends at 152 + 53 = 205, the word between stands at 210 and the upper box runs
    // from 228 to 281.
    app::makeEdit(tab, app::fromUtf8(upper), 228, y, 53, app::fromUtf8(upperText));
}

// The limits of a packet of pulses and what happens when one arrives.
void buildPacketMode(QWidget* tab, const image::Input1& initial) {
    addLimits(tab, caption(cap::kPulseLimits), 4, 4, naming::kPulseMin, initial.pulseMin,
              naming::kPulseMax, initial.pulseMax);
    addLimits(tab, caption(cap::kPauseLimits), 16, 28, naming::kPauseMin, initial.pauseMin,
              naming::kPauseMax, initial.pauseMax);
    // The third row continues the step of 24 (4, 28, 52), its edit box under the lower limits.
    app::makeLabel(tab, caption(cap::kCount), 64, 56);
    app::makeEdit(tab, app::fromUtf8(naming::kPacketCount), 152, 52, 53,
                  app::fromUtf8(initial.packetCount));
    // Placed at 84, the grid has its output boxes at 108 and 216.
    makeReactionGrid(tab, app::fromUtf8(naming::kPacketAction), naming::input1Packet(),
                     initial.packet, 84);
}

} // namespace

// The mode list takes the top row and the tabs begin at 24 below it. The object names of the tabs
// (12, 13, 10) do not follow their order, so one cannot be worked out from the other.
void buildInput1Page(QWidget* page, const image::Input1& initial) {
    app::makeLabel(page, caption(cap::kInput1Mode), 0, 4);
    app::makeCombo(page, app::fromUtf8(naming::kInput1Mode), 44, 0, 145, image::input1ModeItems(),
                   initial.mode);
    QTabWidget* modes = makeTabs(page, QStringLiteral("PageControl2"), QRect(0, 24, 523, 583));
    buildNormalMode(addTab(modes, QStringLiteral("TabSheet12"), caption(cap::kNormalModeTab)),
                    initial);
    buildFrequencyMode(addTab(modes, QStringLiteral("TabSheet13"), caption(cap::kFrequencyModeTab)),
                       initial);
    buildPacketMode(addTab(modes, QStringLiteral("TabSheet10"), caption(cap::kPacketModeTab)),
                    initial);
}

} // namespace pages

} // namespace programmer::app
