// Drag outlines: where the dragged item or figure would lie if the button were released now.
// They never change the document; the release commits them.
#include "board/gestures/boardgestures.h"

#include "common/docprefs.h"

namespace pinloft {

namespace {

bool movedFromZero(const std::array<qint64, 4> &p)
{
    return p[2] != 0 || p[3] != 0;
}

} // namespace

// The outline is shown from the second call of a gesture on, once the pointer has a point.
void BoardGestures::requestOutline(const std::array<qint64, 4> &points, bool armed, const char *kind)
{
    if (!movedFromZero(points) || !armed)
        return;
    m_mouse.drag.pDrawKind = QString::fromLatin1(kind);
    m_view.requestPaint(0);
}

void BoardGestures::ItemMove()
{
    BoardDragState &d = m_mouse.drag;
    if (d.pCdrg < 1 || d.pCdrg >= page.pCItem.size())
        return;
    const ItemRecord &item = page.pCItem[d.pCdrg];
    d.pRSx = item.x.value_or(0) + d.pCodC[2] - d.pCodC[0];
    d.pRSy = item.y.value_or(0) + d.pCodC[3] - d.pCodC[1];
    d.pRSw = item.w.value_or(0);
    d.pRSh = item.h.value_or(0);
    requestOutline(d.pCodC, d.pRSflg, "ItemMove");
    d.pRSflg = true;
}

void BoardGestures::ItemResize()
{
    BoardDragState &d = m_mouse.drag;
    if (d.pCdrg < 1 || d.pCdrg >= page.pCItem.size())
        return;
    const ItemRecord &item = page.pCItem[d.pCdrg];
    d.pRSx = item.x.value_or(0);
    d.pRSy = item.y.value_or(0);
    // Never below the document's minimum size, never flipped over the fixed corner.
    d.pRSw = qMax(item.w.value_or(0) + d.pCodC[2] - d.pCodC[0], pref(docpref::MinObjectWidth));
    d.pRSh = qMax(item.h.value_or(0) + d.pCodC[3] - d.pCodC[1], pref(docpref::MinObjectHeight));
    requestOutline(d.pCodC, d.pRSflg, "ItemResize");
    d.pRSflg = true;
}

void BoardGestures::FigureMove()
{
    BoardDragState &d = m_mouse.drag;
    if (d.pDdrg < 1 || d.pDdrg >= page.pDItem.size())
        return;
    requestOutline(d.pCodD, d.pRSflg, "FigureMove");
    const FigureRecord &f = page.pDItem[d.pDdrg];
    const qint64 dx = d.pCodD[2] - d.pCodD[0], dy = d.pCodD[3] - d.pCodD[1];
    d.pRSx = f.x1.value_or(0) + dx;
    d.pRSy = f.y1.value_or(0) + dy;
    d.pRSw = f.x2.value_or(0) + dx;
    d.pRSh = f.y2.value_or(0) + dy;
    d.pRSflg = true;
}

void BoardGestures::FigureResize()
{
    BoardDragState &d = m_mouse.drag;
    if (d.pDdrg < 1 || d.pDdrg >= page.pDItem.size())
        return;
    requestOutline(d.pCodD, d.pRSflg, "FigureResize");
    const FigureRecord &f = page.pDItem[d.pDdrg];
    const qint64 dx = d.pCodD[2] - d.pCodD[0], dy = d.pCodD[3] - d.pCodD[1];
    if (d.pDkind == 2) {
        d.pRSx = f.x1.value_or(0) + dx;
        d.pRSy = f.y1.value_or(0) + dy;
        d.pRSw = f.x2.value_or(0);
        d.pRSh = f.y2.value_or(0);
    } else if (d.pDkind == 3) {
        d.pRSx = f.x1.value_or(0);
        d.pRSy = f.y1.value_or(0);
        d.pRSw = f.x2.value_or(0) + dx;
        d.pRSh = f.y2.value_or(0) + dy;
    }
    d.pRSflg = true;
}

} // namespace pinloft
