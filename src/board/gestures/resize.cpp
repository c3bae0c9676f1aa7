// Resizing a selected card by its lower right corner or a figure by one of its end points: the
// outline follows the pointer, and the release gives the object the outline's size as one undo
// step; a card never shrinks below the document's minimum, a figure is refused below it.
#include "board/gestures/gestures.h"

#include "board/boardshell.h"
#include "board/boardview.h"
#include "board/gestures/recordtests.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "document/page/page.h"

namespace pinloft {

void ResizeGesture::ItemResize()
{
    BoardDragState &d = m_parts.state.drag;
    const Page &page = m_parts.board.page;
    if (d.pCdrg < 1 || d.pCdrg >= page.pCItem.size())
        return;
    const ItemRecord &item = page.pCItem[d.pCdrg];
    d.pRSx = item.x.value_or(0);
    d.pRSy = item.y.value_or(0);
    // Never below the document's minimum size, never flipped over the fixed corner.
    d.pRSw = qMax(item.w.value_or(0) + d.pCodC[2] - d.pCodC[0], m_parts.pref(docpref::MinObjectWidth));
    d.pRSh = qMax(item.h.value_or(0) + d.pCodC[3] - d.pCodC[1], m_parts.pref(docpref::MinObjectHeight));
    m_parts.requestOutline(d.pCodC, d.pRSflg, "ItemResize");
    d.pRSflg = true;
}

void ResizeGesture::FigureResize()
{
    BoardDragState &d = m_parts.state.drag;
    const Page &page = m_parts.board.page;
    if (d.pDdrg < 1 || d.pDdrg >= page.pDItem.size())
        return;
    m_parts.requestOutline(d.pCodD, d.pRSflg, "FigureResize");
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

void ResizeGesture::ItemDone()
{
    BoardDragState &d = m_parts.state.drag;
    Page &page = m_parts.board.page;
    if (d.pCdrg < 1 || d.pCdrg > page.pCIcnt || d.pCdrg >= page.pCItem.size() || isDeleted(page.pCItem[d.pCdrg]))
        return;
    UndoStep &records = m_parts.records;
    records.clear();
    GrowthRect growth;
    ItemRecord &item = page.pCItem[d.pCdrg];
    records.append(itemDragRecord(d.pCdrg, "resize", item.w.value_or(0), item.h.value_or(0), d.pRSw, d.pRSh));
    item.w = d.pRSw;
    item.h = d.pRSh;
    cover(growth, d.pRSx, d.pRSy, d.pRSx + d.pRSw, d.pRSy + d.pRSh);
    m_parts.finishCommit(growth, false);
}

void ResizeGesture::FigureDone()
{
    BoardDragState &d = m_parts.state.drag;
    Page &page = m_parts.board.page;
    BoardView &view = m_parts.board.view;
    if (d.pDdrg < 1 || d.pDdrg > page.pDIcnt || d.pDdrg >= page.pDItem.size() || isDeleted(page.pDItem[d.pDdrg]))
        return;
    UndoStep &records = m_parts.records;
    records.clear();
    const qint64 width = qAbs(d.pRSx - d.pRSw), height = qAbs(d.pRSy - d.pRSh);
    if (width < m_parts.pref(docpref::MinObjectWidth) && height < m_parts.pref(docpref::MinObjectHeight)) {
        gCautionDlg1(view.shell().dialogParent(), QStringLiteral("図形の最小値以下にはリサイズできません。"),
                     QString());
        // The refused outline goes; the figure stays as it was.
        d.pDrawKind.clear();
        view.requestPaint(1);
        return;
    }
    GrowthRect growth;
    FigureRecord &figure = page.pDItem[d.pDdrg];
    records.append(figureDragRecord(d.pDdrg, "resize", figure, d));
    figure.x1 = d.pRSx;
    figure.y1 = d.pRSy;
    figure.x2 = d.pRSw;
    figure.y2 = d.pRSh;
    cover(growth, d.pRSx, d.pRSy, d.pRSw, d.pRSh);
    m_parts.finishCommit(growth, false);
}

} // namespace pinloft
