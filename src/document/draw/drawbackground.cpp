/*
 * Works out the paper and grid of a view and writes them into an image. viewUnderlay turns the
 * settings and the view's offset into two colours, the steps and the first line each way.
 * fillViewBackground then prepares one row crossed by the column lines and one row all in the line
 * colour, and copies one or the other to each row of the picture.
 */
#include "document/draw/drawbackground.h"

#include "common/conversions.h"
#include "document/draw/drawgeom.h"

#include <cstring>
#include <vector>

namespace pinloft {

QColor viewBackground(const DrawSettings &s)
{
    return gClrItoC(s.textFollowsDocument && s.followWindow ? s.windowBackground : s.documentBackground);
}

GridOrigin gridOrigin(const DrawSettings &s, qint64 xOffset, qint64 yOffset)
{
    if (s.unbounded)
        return {xOffset, yOffset};
    // With minX at 40, a view at 100 lies 60 past the origin of its grid.
    return {xOffset - s.minX, yOffset - s.minY};
}

ViewUnderlay viewUnderlay(const DrawSettings &s, bool grid, qint64 xOffset, qint64 yOffset, const QSize &size)
{
    ViewUnderlay under;
    // Opaque colours are stored as they are in both formats.
    under.paper = viewBackground(s).rgba();
    under.line = gClrItoC(s.gridColour).rgba();
    const qint64 sx = gridStep(s.gridPitchX, s.gridMultiplierX);
    const qint64 sy = gridStep(s.gridPitchY, s.gridMultiplierY);
    if (!grid || sx < 1 || sy < 1)
        return under;
    const GridOrigin origin = gridOrigin(s, xOffset, yOffset);
    const qint64 firstX = DrawCanvasGrid999(sx, origin.x);
    // The same lines as DrawCanvasGrid: none at all when the first column lies past the
    // picture's right edge.
    if (firstX > size.width())
        return under;
    // Both steps are set together or stay 0, so fillViewBackground can tell from stepX alone
    // whether there is a grid.
    under.stepX = sx;
    under.stepY = sy;
    under.firstX = firstX;
    under.firstY = DrawCanvasGrid999(sy, origin.y);
    return under;
}

bool fillViewBackground(QImage &picture, const DrawSettings &s, bool grid, qint64 xOffset, qint64 yOffset)
{
    // All checks come before the first write, so after false the picture can still be painted
    // another way.
    if (picture.isNull() || picture.devicePixelRatio() != 1.0 || viewBackground(s).alpha() != 255
        || gClrItoC(s.gridColour).alpha() != 255
        || (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    const ViewUnderlay under = viewUnderlay(s, grid, xOffset, yOffset, picture.size());
    const qint64 width = picture.width(), height = picture.height();
    // The next line after one at v, or end when it would lie at or past end.
    const auto after = [](qint64 v, qint64 step, qint64 end) { return step < end - v ? v + step : end; };
    const bool lined = under.stepX > 0;
    std::vector<quint32> plainRow(size_t(width), under.paper);
    if (lined) {
        // A first column equal to the width passes viewUnderlay; no column is marked then, but the
        // horizontal lines are still drawn.
        for (qint64 x = under.firstX; x < width; x = after(x, under.stepX, width))
            plainRow[size_t(x)] = under.line;
    }
    const std::vector<quint32> lineRow(lined ? size_t(width) : 0, under.line);
    const size_t rowBytes = size_t(width) * sizeof(quint32);
    // bits() detaches an image that shares its pixels, so the pointer is taken once, before the
    // rows are written.
    uchar *bits = picture.bits();
    const qsizetype bytesPerLine = picture.bytesPerLine();
    // Without a grid this is height, which y never reaches, so the empty lineRow is not read.
    qint64 nextLine = lined ? under.firstY : height;
    for (qint64 y = 0; y < height; ++y) {
        const bool onLine = y == nextLine;
        // The distance left is compared with the step before adding, so a huge step cannot
        // overflow.
        if (onLine)
            nextLine = after(y, under.stepY, height);
        std::memcpy(bits + y * bytesPerLine, onLine ? lineRow.data() : plainRow.data(), rowBytes);
    }
    return true;
}

} // namespace pinloft
