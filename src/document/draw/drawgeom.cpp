/*
 * Turns document numbers into pixel positions. Results computed in double pass through
 * gTruncPixel, and the integer product in gridStep saturates, so extreme input ends at a limit.
 */
#include "document/draw/drawgeom.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace pinloft {

qint64 gTruncPixel(double value)
{
    // Far beyond any picture, yet small enough that sums of a few of them cannot overflow.
    constexpr double kLimit = 1e15;
    // NaN fails both comparisons below and would reach the undefined cast.
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return qint64(kLimit);
    if (value <= -kLimit)
        return -qint64(kLimit);
    return qint64(std::trunc(value));
}

std::optional<std::array<QPoint, 3>> DrawTrianglePoints(bool atEnd, qint64 x1, qint64 y1, qint64 x2,
                                                        qint64 y2, qint64 pen)
{
    const qint64 dx = x2 - x1;
    const qint64 dy = y2 - y1;
    if (dx == 0 && dy == 0)
        return std::nullopt;
    // For a line from (0, 0) to (100, 0) with pen 1, L is 10 and W is 5: the tip is (100, 0), the
    // other corners (90, -5) and (90, 5).
    const double L = double(pen + 9);
    const double W = double(pen + 4);
    // A vertical line has an infinite slope: the angle is a quarter turn.
    const double t = dx == 0 ? (dy > 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2)
                             : -std::atan(double(dy) / double(dx));
    const double c = std::cos(t);
    const double s = std::sin(t);
    double ax, ay, bx, by;
    if (atEnd) {
        ax = -c * L - s * W;
        ay = s * L - c * W;
        bx = -c * L + s * W;
        by = s * L + c * W;
    } else {
        ax = c * L + s * W;
        ay = -s * L + c * W;
        bx = c * L - s * W;
        by = -s * L - c * W;
    }
    // The arctangent covers only half the directions.
    if (x2 < x1) {
        // For a line running left, the unflipped offsets would put the base ahead of the tip.
        ax = -ax;
        ay = -ay;
        bx = -bx;
        by = -by;
    }
    const qint64 tx = atEnd ? x2 : x1;
    const qint64 ty = atEnd ? y2 : y1;
    auto at = [](qint64 tip, double offset) { return int(gTruncPixel(double(tip) + offset)); };
    return std::array<QPoint, 3>{QPoint(int(tx), int(ty)), QPoint(at(tx, ax), at(ty, ay)),
                                 QPoint(at(tx, bx), at(ty, by))};
}

// With step 10, o = 23 gives 7, o = 20 gives 10, o = -23 gives 3 and o = -20 gives 0.
qint64 DrawCanvasGrid999(qint64 step, qint64 o)
{
    if (step <= 0)
        return 0;
    if (o == 0)
        return step;
    if (o > 0)
        return step - o % step;
    return (-o) % step;
}

qint64 gridStep(qint64 pitch, qint64 multiplier)
{
    qint64 product = 0;
    if (!__builtin_mul_overflow(pitch, multiplier, &product))
        return product;
    // An overflowing product has no zero factor, so comparing the signs tells which end was
    // passed.
    return (pitch > 0) == (multiplier > 0) ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

std::optional<WholeViewFit> wholeViewFit(qint64 extentW, qint64 extentH, qint64 canvasW, qint64 canvasH)
{
    if (extentW <= 0 || extentH <= 0 || canvasW <= 0 || canvasH <= 0)
        return std::nullopt;
    // The larger ratio decides: 2000 x 1000 on 500 x 500 has ratios 4 and 2, giving 500 x 250 at
    // scale 0.25.
    const double rx = double(extentW) / double(canvasW);
    const double ry = double(extentH) / double(canvasH);
    WholeViewFit fit;
    if (rx > ry) {
        fit.width = canvasW;
        fit.height = gTruncPixel(double(extentH) / rx);
        fit.scale = 1.0 / rx;
    } else {
        fit.width = gTruncPixel(double(extentW) / ry);
        fit.height = canvasH;
        fit.scale = 1.0 / ry;
    }
    return fit;
}

} // namespace pinloft
