/*
 * Builds the controls of one device state: a bevel with its heading, four rows with a level list
 * and sometimes a no-scan box, and a sleep box. Everything is created on the page itself, so all
 * positions are page coordinates and the bevel holds none of the controls. The caller gets back
 * pointers to the input controls.
 */
#include "state_frame.h"

#include "pages/caption_text.h"
#include "widgets.h"

#include "image/describe.h"
#include "image/items.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>

namespace programmer::app {

namespace {
constexpr int kRowLabelLeft = 16;
constexpr int kLevelLeft = 65;
constexpr int kLevelWidth = 57;
constexpr int kNoScanLeft = 136;
constexpr int kNoScanWidth = 145;
constexpr int kRowStep = 24;
constexpr int kSleepWidth = 105;
// Labels sit level with the text of the list on their row.
constexpr int kLabelDrop = 4;
} // namespace

StateFrame buildStateFrame(QWidget* page, const StateFrameShape& shape) {
    QFrame* bevel = makeBevel(page, shape.bevel, shape.rect.x(), shape.rect.y(), shape.rect.width(),
                              shape.rect.height());
    // Named by its heading, as it reads on its own: "Состояние \"стоп\"".
    bevel->setAccessibleName(fromUtf8(image::plainCaption(shape.heading.toStdString())));
    makeLabel(page, shape.heading, kRowLabelLeft, shape.rect.y() + kLabelDrop);

    StateFrame frame;
    // Names and captions count rows from 1, the shape's arrays from 0. With firstRowTop at 30, row
    // 3 stands at 30 + 2 * 24 = 78.
    for (int n = 1; n <= 4; ++n) {
        const int top = shape.firstRowTop + (n - 1) * kRowStep;
        makeLabel(page, pages::caption(image::captions::levelRow(n)), kRowLabelLeft,
                  top + kLabelDrop);
        // rows is one flat list in which a row's check box follows its level list, so a position
        // in it is not a row number.
        frame.rows.push_back(makeCombo(page, QString::fromStdString(shape.names.level(n)),
                                       kLevelLeft, top, kLevelWidth, image::levelItems(),
                                       shape.levels[n - 1]));
        // An empty name means that the row has no such box, and its noScan value is then not used.
        if (const std::string name = shape.names.noScan(n); !name.empty()) {
            // Half the difference of the two heights centres the box on the list beside it.
            QCheckBox* noScan = makeCheck(page, QString::fromStdString(name),
                                          pages::caption(image::captions::noScan(n)), kNoScanLeft,
                                          top + (kComboHeight - kCheckHeight) / 2, kNoScanWidth);
            noScan->setChecked(shape.noScan[n - 1]);
            frame.rows.push_back(noScan);
        }
    }
    frame.sleep = makeCheck(page, QString::fromStdString(shape.names.sleep),
                            pages::caption(image::captions::kSleep), shape.sleepPos.x(),
                            shape.sleepPos.y(), kSleepWidth);
    frame.sleep->setChecked(shape.sleep);
    return frame;
}

} // namespace programmer::app
