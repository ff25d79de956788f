#pragma once

#include "image/controls.h"
#include "image/settings.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <vector>

class QCheckBox;
class QWidget;

namespace programmer::app {

// The shape shared by the three device-state frames of the main page: a sunken frame,
// a heading, four rows "Выход 1 :" .. "Выход 4 :" each with a level list, optionally
// a "Не сканировать вход n" box on each row, and a "Перейти в Sleep" box.
struct StateFrameShape {
    QString bevel;                // frame name, e.g. "Bevel4"
    QRect rect;                   // frame rectangle within the page
    QString heading;              // e.g. captions::kStopState
    image::StateNaming names;     // of the level lists, the no-scan boxes and the sleep box
    int firstRowTop = 0;          // top of the first level list; rows are 24 px apart
    image::Levels levels;         // initial level of each output
    std::array<bool, 4> noScan{}; // used when the frame has no-scan boxes
    QPoint sleepPos;
    bool sleep = false;
};

struct StateFrame {
    std::vector<QWidget*> rows; // level list, then its no-scan box, row by row
    QCheckBox* sleep = nullptr;
};

StateFrame buildStateFrame(QWidget* page, const StateFrameShape& shape);

} // namespace programmer::app
