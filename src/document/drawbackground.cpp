/*
 * Paints a picture's background and, if asked, its grid by writing pixel rows directly instead of
 * using a painter. Two rows are prepared once, one of paper with the vertical lines in it and one
 * wholly of line colour, and each scanline is a copy of one of them. A false result means nothing
 * was written, so the caller has to paint some other way.
 */
#include "document/drawbackground.h"

#include "common/conversions.h"
#include "document/drawgeom.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pinloft {

QColor viewBackground(const DrawSettings &s)
{
    return gClrItoC(s.textFollowsDocument && s.followWindow ? s.windowBackground : s.documentBackground);
}

GridOrigin gridOrigin(const DrawSettings &s, qint64 xOffset, qint64 yOffset)
{
    // Unbounded sheets count lines from document 0, fixed ones from their corner: offset -480 with
    // minX -500 gives 20.
    if (s.unbounded)
        return {xOffset, yOffset};
    return {xOffset - s.minX, yOffset - s.minY};
}

bool fillViewBackground(QImage &picture, const DrawSettings &s, bool grid, qint64 xOffset, qint64 yOffset)
{
    const QColor background = viewBackground(s);
    const QColor gridColour = gClrItoC(s.gridColour);
    if (picture.isNull() || picture.devicePixelRatio() != 1.0 || background.alpha() != 255
        || gridColour.alpha() != 255
        || (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    // Opaque colours are stored as they are in both formats.
    const quint32 paper = background.rgba();
    const quint32 line = gridColour.rgba();
    const qint64 width = picture.width(), height = picture.height();
    const qint64 sx = gridStep(s.gridPitchX, s.gridMultiplierX);
    const qint64 sy = gridStep(s.gridPitchY, s.gridMultiplierY);
    // The next line after one at v, or end when it would lie at or past end.
    const auto after = [](qint64 v, qint64 step, qint64 end) { return step < end - v ? v + step : end; };
    qint64 firstX = 0, firstY = 0;
    // The same lines as DrawCanvasGrid: none at all when the first column lies past the
    // picture's right edge.
    bool lined = grid && sx >= 1 && sy >= 1;
    if (lined) {
        const GridOrigin origin = gridOrigin(s, xOffset, yOffset);
        firstX = DrawCanvasGrid999(sx, origin.x);
        firstY = DrawCanvasGrid999(sy, origin.y);
        // A first column exactly at width fits no vertical line, yet the horizontal ones are still
        // drawn.
        lined = firstX <= width;
    }
    std::vector<quint32> plainRow(size_t(width), paper);
    if (lined) {
        for (qint64 x = firstX; x < width; x = after(x, sx, width))
            plainRow[size_t(x)] = line;
    }
    const std::vector<quint32> lineRow(lined ? size_t(width) : 0, line);
    const size_t rowBytes = size_t(width) * sizeof(quint32);
    uchar *bits = picture.bits();
    const qsizetype bytesPerLine = picture.bytesPerLine();
    // Starting at height, which y does not reach, keeps the empty lineRow from being copied when
    // there is no grid. With firstY 10, a step of 20 and height 50, lines fall on 10 and 30.
    qint64 nextLine = lined ? firstY : height;
    for (qint64 y = 0; y < height; ++y) {
        const bool onLine = y == nextLine;
        if (onLine)
            nextLine = after(y, sy, height);
        std::memcpy(bits + y * bytesPerLine, onLine ? lineRow.data() : plainRow.data(), rowBytes);
    }
    return true;
}

} // namespace pinloft
