#pragma once
// The arithmetic of drawing a document: scaled coordinates, arrowheads, grid lines and the
// whole-view fit. Pure functions, so that the painters and the board share one rule and the
// rules can be checked without pictures.
#include <QPoint>
#include <QtGlobal>

#include <array>
#include <optional>

namespace pinloft {

// A double cut toward zero to a whole pixel. NaN gives 0 and values beyond the range of a
// pixel coordinate stop at its ends, so no undefined conversion can happen.
qint64 gTruncPixel(double value);

// v kept between lo and hi (lo <= hi).
constexpr qint64 gBound(qint64 lo, qint64 v, qint64 hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Document coordinate v seen through offset off at scale s: (v - off) * s, cut toward zero.
inline qint64 gScaled(qint64 v, qint64 off, double s)
{
    return gTruncPixel(double(v - off) * s);
}

// The three corners of an arrowhead of a line from (x1, y1) to (x2, y2) in target pixels:
// the tip first. atEnd puts the tip on (x2, y2), else on (x1, y1). The head is pen + 9 long
// and 2 * (pen + 4) wide whatever the scale. Nothing for a line whose ends coincide, which
// has no direction.
std::optional<std::array<QPoint, 3>> DrawTrianglePoints(bool atEnd, qint64 x1, qint64 y1, qint64 x2,
                                                        qint64 y2, qint64 pen);

// Position of the first grid line on a picture whose left (or top) edge shows offset o from
// the grid's origin: step when o is 0 or a whole multiple of step above 0, step - o mod step
// above 0, (-o) mod step below 0. step must be 1 or more.
qint64 DrawCanvasGrid999(qint64 step, qint64 o);

// The grid's step, pitch x multiplier; a product beyond the numbers (settings come from
// files) stops at the largest number, past any picture.
qint64 gridStep(qint64 pitch, qint64 multiplier);

// The whole view: the picture of an extent W x H that fits a canvas cw x ch, the height
// deciding on a tie. Nothing when any of the four is 0 or less.
struct WholeViewFit {
    qint64 width = 0;
    qint64 height = 0;
    double scale = 1.0;
    friend bool operator==(const WholeViewFit &, const WholeViewFit &) = default;
};
std::optional<WholeViewFit> wholeViewFit(qint64 extentW, qint64 extentH, qint64 canvasW, qint64 canvasH);

} // namespace pinloft
