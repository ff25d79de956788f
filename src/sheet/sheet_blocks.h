#pragma once

#include "sheet_model.h"

#include <QList>

#include <functional>

class QPainter;

namespace programmer::sheet {

// One piece of the sheet that stays on one page: its height in page units, whether it must
// stay on the page of the piece after it (a heading, an event with its outputs), and how it
// draws itself with its top at a given height, across the content width from x 0.
struct Block {
    double height = 0;
    bool keepWithNext = false;
    std::function<void(QPainter&, double top)> draw;
};

// The sheet as blocks from top to bottom. Needs a QGuiApplication (fonts).
QList<Block> sheetBlocks(const Sheet& sheet);

} // namespace programmer::sheet
