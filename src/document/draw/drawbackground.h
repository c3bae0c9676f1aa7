#pragma once
// The background and grid of a screen picture, written straight into its pixels. Filling
// the whole picture and then stroking every grid column through the painter touches each
// row once per column; copying two prepared rows down the picture costs one fill.
#include "document/draw/drawdoc.h"

#include <QColor>
#include <QImage>

namespace pinloft {

// The colour the pass fills a view's background with.
QColor viewBackground(const DrawSettings &s);

// How far the grid's origin lies before the corner of a view whose corner shows document point (xOffset, yOffset):
// unbounded sheets keep their lines on multiples of the step from document 0, fixed sheets
// from their top-left corner.
struct GridOrigin {
    qint64 x = 0, y = 0;
};
GridOrigin gridOrigin(const DrawSettings &s, qint64 xOffset, qint64 yOffset);

// What fillViewBackground writes into a picture of size: every pixel the paper colour but
// where a grid line passes, lines at first + k x step (no lines where a step is 0).
struct ViewUnderlay {
    QRgb paper = 0;
    QRgb line = 0;
    qint64 stepX = 0, stepY = 0;
    qint64 firstX = 0, firstY = 0;
};
ViewUnderlay viewUnderlay(const DrawSettings &s, bool grid, qint64 xOffset, qint64 yOffset, const QSize &size);

// Fills the whole of picture with the view's background and, when grid is set, the grid
// lines of a view at (xOffset, yOffset) at scale 1: the pixels DrawCanvas2 paints for them.
// False, touching nothing, for a picture this cannot write (formats other than RGB32 and
// premultiplied ARGB32, a device pixel ratio other than 1) or colours that are not opaque.
bool fillViewBackground(QImage &picture, const DrawSettings &s, bool grid, qint64 xOffset, qint64 yOffset);

} // namespace pinloft
