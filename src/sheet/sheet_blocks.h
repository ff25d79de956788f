#pragma once

#include "sheet_model.h"

#include <QList>

#include <functional>
#include <memory>
#include <utility>

class QPainter;

namespace programmer::sheet {

// One piece of the sheet that stays on one page: its height in page units, whether it must
// stay on the page of the piece after it (a heading, an event with its outputs), and how it
// draws itself with its top at a given height, across the content width from x 0.
//
// A part longer than a page (the box of values the device will not hold, an input with many
// events) is a run of such pieces that may go on over pages: each piece after the part's own
// heading names the heading drawn again above it when it starts a page, and a piece after
// which the part goes on may close the part at the foot of the page (a frame's bottom edge),
// below the piece, in room that the page keeps free for it.
struct Block {
    using Draw = std::function<void(QPainter&, double top)>;
    Block() = default;
    Block(double height, bool keepWithNext, Draw draw)
        : height(height), keepWithNext(keepWithNext), draw(std::move(draw)) {}

    double height = 0;
    bool keepWithNext = false;
    Draw draw;
    std::shared_ptr<const Block> continuedHeading;
    std::function<void(QPainter&, double bottom)> closeAtPageEnd;
    double closingHeight = 0;
};

// The sheet as blocks from top to bottom. Needs a QGuiApplication (fonts).
QList<Block> sheetBlocks(const Sheet& sheet);

} // namespace programmer::sheet
