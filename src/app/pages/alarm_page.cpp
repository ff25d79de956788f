/*
 * Lays out one alarm's controls at fixed positions and fills them from the given settings. The
 * alarm number k selects the object names, and the lower part, with the action list and output
 * boxes, is left to makeReactionGrid.
 */
#include "alarm_page.h"

#include "caption_text.h"
#include "reaction_grid.h"
#include "time_edit.h"

#include "app/widgets.h"

#include <QCheckBox>

namespace programmer::app {

namespace pages {

namespace {

constexpr int kLeft = 12;
constexpr int kFieldX = 60; // the time box and the first weekday box, after their labels
// Boxes 41 wide at steps of 44 leave 3 pixels between weekdays.
constexpr int kDayStep = 44;
constexpr int kDayWidth = 41;
constexpr int kTimeWidth = 41;
constexpr int kEnableY = 8;
constexpr int kTimeY = 32;
constexpr int kDaysY = 60;
constexpr int kActionY = 88;

} // namespace

void buildAlarmPage(QWidget* page, int k, const image::Alarm& initial) {
    namespace cap = image::captions;
    const image::AlarmNaming names = image::naming::alarmPage(k);
    app::makeCheck(page, app::fromUtf8(names.enable()), caption(cap::kAlarmEnable), kLeft, kEnableY,
                   97)
        ->setChecked(initial.enabled);

    app::makeLabel(page, caption(cap::kAlarmTime), kLeft, kTimeY + 2);
    auto* time = new TimeEdit(page);
    time->setObjectName(app::fromUtf8(names.time()));
    time->setGeometry(kFieldX, kTimeY, kTimeWidth, app::kEditHeight);
    time->setFormText(app::fromUtf8(initial.time));

    app::makeLabel(page, caption(cap::kAlarmDays), kLeft, kDaysY + 1);
    // Captions and settings count days from 0, the object names from 1: d = 6 uses day(7) and
    // stands at x = 60 + 44 * 6 = 324.
    for (int d = 0; d < 7; ++d) {
        app::makeCheck(page, app::fromUtf8(names.day(d + 1)), caption(cap::weekday(d)),
                       kFieldX + kDayStep * d, kDaysY, kDayWidth)
            ->setChecked(initial.days[d]);
    }
    makeReactionGrid(page, app::fromUtf8(names.action()), names.outputs, initial.reaction,
                     kActionY);
}

} // namespace pages

} // namespace programmer::app
