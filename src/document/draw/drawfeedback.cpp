/*
 * Turns the state of a drag on the board into one outline and paints it. feedbackOutline reads the
 * request in pDrawKind and works out the shape, taking a figure's box from FigureDimension;
 * drawOutline then strokes it with the painter it is given. A request is cleared once it yields an
 * outline, so the next call gives none until pDrawKind is set again. The separator frame is drawn
 * independently of this state.
 */
#include "document/draw/drawfeedback.h"

#include "document/draw/drawitem.h"

#include "document/draw/drawgeom.h"

#include <QPainter>

namespace pinloft {

// For pDkind 2 or 3 the box starts at one end point and its extents are signed, so the start stays
// put while a resize adds to the extents. Other values give a box from the smaller coordinate.
FigureRect FigureDimension(const FigureRecord &figure, qint64 pDkind, qint64 pOSXoff, qint64 pOSYoff)
{
    const qint64 x1 = figure.x1.value_or(0) - pOSXoff, x2 = figure.x2.value_or(0) - pOSXoff;
    const qint64 y1 = figure.y1.value_or(0) - pOSYoff, y2 = figure.y2.value_or(0) - pOSYoff;
    if (pDkind == 2)
        return {x2, y2, x1 - x2, y1 - y2};
    if (pDkind == 3)
        return {x1, y1, x2 - x1, y2 - y1};
    FigureRect r;
    auto axis = [](qint64 a, qint64 b, qint64 &start, qint64 &extent) {
        // A nearly flat axis is widened so the box doesn't collapse: both ends at 50 give start 48
        // and extent 4.
        if (qAbs(b - a) < 5) {
            start = a - 2;
            extent = b + 2 - start;
        } else {
            start = qMin(a, b);
            extent = qAbs(b - a);
        }
    };
    axis(x1, x2, r.left, r.width);
    axis(y1, y2, r.top, r.height);
    return r;
}

std::optional<Outline> feedbackOutline(BoardDragState &s, const DrawDoc &doc)
{
    // Only this path clears the request; a plain nullopt return leaves it pending. kind refers to
    // the same string, so it is empty afterwards.
    auto done = [&](Outline o) {
        s.pDrawKind.clear();
        return std::optional<Outline>(o);
    };
    const QString &kind = s.pDrawKind;
    if (kind == QLatin1String("DrawTempLine")) {
        // Rect and Oval carry extents in their last two numbers, negative for a drag left or up;
        // Line carries its end point.
        const qint64 x1 = s.pCodDD[0], y1 = s.pCodDD[1], x2 = s.pCodDD[2], y2 = s.pCodDD[3];
        if (s.pDrawMode == 5)
            return done({Outline::Oval, x1, y1, x2 - x1, y2 - y1});
        if (s.pDrawMode == 4)
            return done({Outline::Rect, x1, y1, x2 - x1, y2 - y1});
        return done({Outline::Line, x1, y1, x2, y2});
    }
    if (kind == QLatin1String("DrawTempLineS")) {
        if (s.pCodS[2] == 0 && s.pCodS[3] == 0)
            return std::nullopt;
        return done({Outline::Rect, s.pCodS[0], s.pCodS[1], s.pCodS[2] - s.pCodS[0], s.pCodS[3] - s.pCodS[1]});
    }
    const qint64 fdx = s.pCodD[2] - s.pCodD[0], fdy = s.pCodD[3] - s.pCodD[1];
    // Slot 0 is no object, so a valid number starts at 1.
    const bool figureValid = doc.pDItem && s.pDdrg > 0 && s.pDdrg < doc.pDItem->size();
    if (kind == QLatin1String("FigureMove")) {
        if (!figureValid)
            return std::nullopt;
        const FigureRect r = FigureDimension((*doc.pDItem)[s.pDdrg], s.pDkind, s.pOSXoff, s.pOSYoff);
        return done({Outline::Rect, r.left + fdx - s.pScrX, r.top + fdy - s.pScrY, r.width, r.height});
    }
    if (kind == QLatin1String("FigureResize")) {
        if (!figureValid)
            return std::nullopt;
        const FigureRect r = FigureDimension((*doc.pDItem)[s.pDdrg], s.pDkind, s.pOSXoff, s.pOSYoff);
        if ((s.pCodD[2] == 0 && s.pCodD[3] == 0) || !s.pRSflg)
            return std::nullopt;
        // With x1 = 10, x2 = 50 and pDkind 2, a drag of 15 turns width -40 into -25: the box spans
        // 25 to 50.
        return done({Outline::Rect, r.left - s.pScrX, r.top - s.pScrY, r.width + fdx, r.height + fdy});
    }
    auto itemRect = [&](bool repaint) {
        return Outline{Outline::Rect, s.pRSx - s.pScrX - s.pOSXoff, s.pRSy - s.pScrY - s.pOSYoff, s.pRSw, s.pRSh,
                       repaint};
    };
    if (kind == QLatin1String("ItemMove"))
        return done(itemRect(false));
    if (kind == QLatin1String("ItemResize")) {
        if (!doc.pCItem || s.pCdrg < 1 || s.pCdrg >= doc.pCItem->size())
            return std::nullopt;
        const ItemRecord &item = (*doc.pCItem)[s.pCdrg];
        s.pRSx = item.x.value_or(0);
        s.pRSy = item.y.value_or(0);
        // A width of 100 dragged by -100 stops at the minimum, 20 by default. The pRS values are
        // stored even when no outline follows.
        s.pRSw = qMax(item.w.value_or(0) + s.pCodC[2] - s.pCodC[0], doc.settings.minObjectWidth);
        s.pRSh = qMax(item.h.value_or(0) + s.pCodC[3] - s.pCodC[1], doc.settings.minObjectHeight);
        if ((s.pCodC[2] == 0 && s.pCodC[3] == 0) || !s.pRSflg)
            return std::nullopt;
        return done(itemRect(true));
    }
    return std::nullopt;
}

void drawOutline(QPainter &g, const Outline &o)
{
    // Limiting values to a quarter of the int range keeps left plus width from overflowing.
    const auto clampInt = [](qint64 v) { return int(gBound(INT_MIN / 4, v, INT_MAX / 4)); };
    if (o.shape == Outline::Line) {
        g.drawLine(QPoint(clampInt(o.x1), clampInt(o.y1)), QPoint(clampInt(o.x2), clampInt(o.y2)));
        return;
    }
    // The box between the two corners, whichever way the drag went.
    const qint64 left = qMin(o.x1, o.x1 + o.x2), top = qMin(o.y1, o.y1 + o.y2);
    const QRect box(clampInt(left), clampInt(top), clampInt(qAbs(o.x2)), clampInt(qAbs(o.y2)));
    if (o.shape == Outline::Rect) {
        drawInnerFrame(g, box);
    } else {
        g.save();
        g.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps a one-pixel pen within the box.
        g.drawEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
        g.restore();
    }
}

void DrawSeparatorBar(QPainter &g, const QSize &size, bool pSepMflg)
{
    if (!pSepMflg)
        return;
    g.save();
    // Copying the current pen changes its colour but keeps its width and style.
    QPen pen = g.pen();
    pen.setColor(QColor(150, 150, 150));
    g.setPen(pen);
    drawInnerFrame(g, QRect(0, 0, size.width() - 1, size.height() - 1));
    g.restore();
}

} // namespace pinloft
