#pragma once
// The thumbnail grid of a binder: boxes flow left to right in display order and wrap into rows;
// the caption of a box is drawn under it. The layout gives every live entry its "x" and "y";
// painting asks which entries reach into the visible band, so it costs what is shown, never
// the whole grid.
#include "binder/binderentry.h"

#include <QList>

namespace pinloft {

struct BinderGrid {
    static constexpr qint64 pDifX = 5;  // gap between boxes; left and top margin
    static constexpr qint64 pDifY = 20; // gap between rows; margin under the last row
    qint64 pXpos = pDifX;               // left edge of the next box
    qint64 pYpos = pDifX;               // top edge of the current row
    qint64 pYmax = 0;                   // tallest box of the current row so far

    // Places one box at the next free place for a canvas of this width.
    void SetItemPos(BinderEntry &entry, qint64 w, qint64 h, qint64 canvasWidth);
    // Lays every live entry out again in display order; deleted ones keep their places.
    void ResetItemPos(BinderModel &model, qint64 canvasWidth);
    // The height of the laid-out grid, bottom margin included.
    qint64 height() const { return pYpos + pYmax + pDifY; }
};

// The vertical scroll bar for a grid of height H in a canvas of height C: disabled when the
// grid fits; otherwise its maximum and the visible share that sizes its knob.
struct BinderScrollRange {
    bool enabled = false;
    qint64 maximum = 0;
    double knob = 1.0;
};
BinderScrollRange gBinderScrollRange(qint64 gridHeight, qint64 canvasHeight);

// The display positions of the live entries whose box or caption line reaches into the grid
// rows top to bottom (bottom excluded), in display order. captionDepth is how far a caption
// reaches below its box.
QList<qint64> gBinderVisible(const BinderModel &model, qint64 top, qint64 bottom, qint64 captionDepth);

} // namespace pinloft
