/*
 * Paints one figure per call, in two passes that both take their positions from scaledCorners.
 * DrawCanvasFigureFill covers the inside of a rect or an oval; DrawCanvasFigure strokes the
 * outline or line and hands arrowheads to DrawTriangle, which fills them with the brush it finds
 * set. The outline pass leaves its pen and brush on the painter but puts the antialiasing hint
 * back.
 */
#include "document/draw/drawfigure.h"

#include "common/conversions.h"
#include "document/draw/drawfill.h"
#include "document/draw/drawgeom.h"

#include <QPainter>
#include <QPolygon>

namespace pinloft {

namespace {

// The end points keep their recorded order because an arrowhead needs the line's direction. The
// box drops it: x from 14 to 10 gives left 10 and width 4, pixels 10 to 13.
struct Corners {
    qint64 x1, y1, x2, y2;
    // Corners that come in either order give the same box.
    QRect box() const
    {
        return QRect(QPoint(int(qMin(x1, x2)), int(qMin(y1, y2))),
                     QSize(int(qAbs(x2 - x1)), int(qAbs(y2 - y1))));
    }
};

Corners scaledCorners(const FigureRecord &f, qint64 xOffset, qint64 yOffset, double scale)
{
    return {gScaled(f.x1.value_or(0), xOffset, scale), gScaled(f.y1.value_or(0), yOffset, scale),
            gScaled(f.x2.value_or(0), xOffset, scale), gScaled(f.y2.value_or(0), yOffset, scale)};
}

} // namespace

void DrawCanvasFigureFill(const DrawDoc &doc, const QString &kind, qint64 n, QPainter &g, qint64 xOffset,
                          qint64 yOffset, double scale)
{
    const FigureRecord &f = (*doc.pDItem)[n];
    // A missing or negative fill colour means no fill; 0 is a colour.
    const qint64 fill = f.colorF.value_or(-1);
    if (fill < 0)
        return;
    const QRect box = scaledCorners(f, xOffset, yOffset, scale).box();
    if (box.isEmpty())
        return;
    const QColor colour = gClrItoC(fill);
    if (kind == QLatin1String("rect")) {
        fillSolid(g, box, colour);
    } else if (kind == QLatin1String("oval")) {
        g.save();
        g.setRenderHint(QPainter::Antialiasing, true);
        g.setPen(Qt::NoPen);
        g.setBrush(colour);
        g.drawEllipse(box);
        g.restore();
    }
}

void DrawTriangle(bool atEnd, qint64 x1, qint64 y1, qint64 x2, qint64 y2, qint64 pen, QPainter &g)
{
    const auto corners = DrawTrianglePoints(atEnd, x1, y1, x2, y2, pen);
    if (!corners)
        return;
    // The painter is put back by hand: saving and restoring its whole state costs more than
    // filling a small arrowhead.
    const QPen outline = g.pen();
    const bool antialiased = g.testRenderHint(QPainter::Antialiasing);
    // With the line's pen still set, the head's edge would be stroked too and the head would grow.
    g.setPen(Qt::NoPen);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.drawPolygon(QPolygon({(*corners)[0], (*corners)[1], (*corners)[2]}));
    g.setRenderHint(QPainter::Antialiasing, antialiased);
    g.setPen(outline);
}

void DrawCanvasFigure(const DrawDoc &doc, const QString &kind, qint64 n, QPainter &g, qint64 xOffset,
                      qint64 yOffset, double scale)
{
    const FigureRecord &f = (*doc.pDItem)[n];
    const qint64 pen = f.pen.value_or(0);
    if (pen <= 0)
        return;
    const Corners c = scaledCorners(f, xOffset, yOffset, scale);
    const QColor colour = gClrItoC(f.color.value_or(0));
    // The cap applies to the painter's pen alone; arrowheads and the rect frame take the recorded
    // width.
    const int width = int(qMin<qint64>(pen, 1000));
    // The pen stays as the figure set it, as later outlines expect of a pass.
    g.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    g.setBrush(colour);

    if (kind == QLatin1String("line") || kind == QLatin1String("lineTE") || kind == QLatin1String("lineTB")) {
        // The hint must go back: fillSolid writes pixels directly only while antialiasing is off.
        const bool antialiased = g.testRenderHint(QPainter::Antialiasing);
        g.setRenderHint(QPainter::Antialiasing, true);
        g.drawLine(QPointF(double(c.x1), double(c.y1)), QPointF(double(c.x2), double(c.y2)));
        g.setRenderHint(QPainter::Antialiasing, antialiased);
        if (kind == QLatin1String("lineTB"))
            DrawTriangle(false, c.x1, c.y1, c.x2, c.y2, pen, g);
        if (kind != QLatin1String("line"))
            DrawTriangle(true, c.x1, c.y1, c.x2, c.y2, pen, g);
        return;
    }
    const QRect box = c.box();
    if (box.isEmpty())
        return;
    if (kind == QLatin1String("rect")) {
        // The outline lies inside the box, on the pixels the fill covers.
        const int t = int(qMin<qint64>(pen, qMin(box.width(), box.height())));
        // Four strips of thickness t make the frame. A box with top 10 and height 8 ends at row
        // 17, so with t = 3 the lower strip starts at 15.
        fillSolid(g, QRect(box.left(), box.top(), box.width(), t), colour);
        fillSolid(g, QRect(box.left(), box.bottom() - t + 1, box.width(), t), colour);
        fillSolid(g, QRect(box.left(), box.top(), t, box.height()), colour);
        fillSolid(g, QRect(box.right() - t + 1, box.top(), t, box.height()), colour);
    } else if (kind == QLatin1String("oval")) {
        // The painter centres a stroke on its path, so the ellipse shrinks by half the width on
        // each side to keep the stroke inside the box.
        const double half = double(width) / 2.0;
        const bool antialiased = g.testRenderHint(QPainter::Antialiasing);
        g.setRenderHint(QPainter::Antialiasing, true);
        // A brush here would cover the inside, where the fill and the cards show.
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QRectF(box).adjusted(half, half, -half, -half));
        g.setRenderHint(QPainter::Antialiasing, antialiased);
        g.setBrush(colour);
    }
}

} // namespace pinloft
