// Dragging a selected object, and its move: the outline follows the pointer (and the view
// scrolls at the canvas edge), and the release puts the object, or the whole selection with
// it, where the outline is as one undo step; a card moved alone onto another card drops onto it.
#include "board/gestures/gestures.h"

#include "board/boardstate.h"
#include "board/gestures/dropontocard.h"
#include "board/gestures/recordtests.h"
#include "board/gestures/selectionmove.h"
#include "document/page/page.h"

namespace pinloft {

// Chooses which of the two point arrays the whole gesture works on: pCodC for a card, pCodD for a
// figure. Slots 0 and 1 take the press point, slots 2 and 3 the latest pointer. Only the press
// point is written here, so until the first move the other pair still holds an earlier gesture's
// values.
void ObjectDragGesture::press(qint64 x, qint64 y, MouseKeys)
{
    m_card = m_parts.state.pCkind == m_cardKind;
    std::array<qint64, 4> &anchor = m_card ? m_parts.state.drag.pCodC : m_parts.state.drag.pCodD;
    anchor[0] = x;
    anchor[1] = y;
}

bool ObjectDragGesture::move(qint64 x, qint64 y, MouseKeys)
{
    BoardDragState &d = m_parts.state.drag;
    std::array<qint64, 4> &points = m_card ? d.pCodC : d.pCodD;
    // This pass still works on the previous pointer position. The one after the scroll must come
    // last, because scroll is handed the points too and the final outline has to reflect both.
    outline();
    points[2] = x;
    points[3] = y;
    const bool scrolled = scroll(points, x, y);
    outline();
    return scrolled;
}

void ObjectDragGesture::release(qint64, qint64, MouseKeys, bool moved)
{
    // A click without motion commits nothing: the outline would be an earlier gesture's.
    if (moved && !m_parts.board.acts.editorOpen())
        commit();
    // Cleared whether or not anything was committed, so the next gesture starts unarmed.
    m_parts.state.drag.pRSflg = false;
}

void MoveGesture::press(qint64 x, qint64 y, MouseKeys keys)
{
    ObjectDragGesture::press(x, y, keys);
    m_parts.setPointer(PointerShape::ClosedHand);
}

// Adds the pointer's travel to the stored position, so the card keeps its offset from the pointer:
// a card at x 100, pressed at 40 and dragged to 65, gets an outline at 125. Only the drag state is
// written; the record changes in ItemDone.
void MoveGesture::ItemMove()
{
    BoardDragState &d = m_parts.state.drag;
    const Page &page = m_parts.board.page;
    if (d.pCdrg < 1 || d.pCdrg >= page.pCItem.size())
        return;
    const ItemRecord &item = page.pCItem[d.pCdrg];
    d.pRSx = item.x.value_or(0) + d.pCodC[2] - d.pCodC[0];
    d.pRSy = item.y.value_or(0) + d.pCodC[3] - d.pCodC[1];
    d.pRSw = item.w.value_or(0);
    d.pRSh = item.h.value_or(0);
    // The flag is passed as it stood before this call, and is armed only afterwards.
    m_parts.requestOutline(d.pCodC, d.pRSflg, "ItemMove");
    d.pRSflg = true;
}

// For a figure pRSw and pRSh hold the second end point, not a size. With x1 10, x2 50 and a travel
// of 5, pRSx becomes 15 and pRSw 55.
void MoveGesture::FigureMove()
{
    BoardDragState &d = m_parts.state.drag;
    const Page &page = m_parts.board.page;
    if (d.pDdrg < 1 || d.pDdrg >= page.pDItem.size())
        return;
    m_parts.requestOutline(d.pCodD, d.pRSflg, "FigureMove");
    const FigureRecord &f = page.pDItem[d.pDdrg];
    const qint64 dx = d.pCodD[2] - d.pCodD[0], dy = d.pCodD[3] - d.pCodD[1];
    d.pRSx = f.x1.value_or(0) + dx;
    d.pRSy = f.y1.value_or(0) + dy;
    d.pRSw = f.x2.value_or(0) + dx;
    d.pRSh = f.y2.value_or(0) + dy;
    d.pRSflg = true;
}

void MoveGesture::ItemDone()
{
    BoardDragState &d = m_parts.state.drag;
    Page &page = m_parts.board.page;
    const BoardState &st = m_parts.board.state;
    // Stricter than the check in ItemMove: a slot beyond the document's count or a deleted card
    // must not be committed.
    if (d.pCdrg < 1 || d.pCdrg > page.pCIcnt || d.pCdrg >= page.pCItem.size() || isDeleted(page.pCItem[d.pCdrg]))
        return;
    UndoStep &records = m_parts.records;
    records.clear();
    GrowthRect growth;
    bool dropped = false;
    ItemRecord &item = page.pCItem[d.pCdrg];
    // Exactly one card and no figure is selected, the only case in which a drop onto another card
    // is tried. A result of 0 from ItemInclude means no target, as slot 0 is unused.
    if (st.pCmode == 1 && st.pDmode == 0) {
        if (const qint64 target = ItemInclude(page, d.pCdrg, d.pRSx, d.pRSy)) {
            dropped = dropOntoCard(m_parts, d.pCdrg, target);
        } else {
            // The record takes the old position from the card, so it has to be built before x and
            // y are overwritten.
            records.append(itemDragRecord(d.pCdrg, "move", item.x.value_or(0), item.y.value_or(0), d.pRSx, d.pRSy));
            item.x = d.pRSx;
            item.y = d.pRSy;
            cover(growth, d.pRSx, d.pRSy, d.pRSx + d.pRSw, d.pRSy + d.pRSh);
        }
    } else {
        // The cards go first: this call leaves the displacement in shift, and the figure call
        // below, with its flag false, reads it from there.
        ItemDoneSelect(page, m_parts.state.shift, true, d, records, growth.left, growth.top, growth.right,
                       growth.bottom);
        FigureDoneSelect(page, m_parts.state.shift, false, d, records, growth.left, growth.top, growth.right,
                         growth.bottom);
    }
    m_parts.finishCommit(growth, dropped);
}

void MoveGesture::FigureDone()
{
    BoardDragState &d = m_parts.state.drag;
    Page &page = m_parts.board.page;
    const BoardState &st = m_parts.board.state;
    if (d.pDdrg < 1 || d.pDdrg > page.pDIcnt || d.pDdrg >= page.pDItem.size() || isDeleted(page.pDItem[d.pDdrg]))
        return;
    UndoStep &records = m_parts.records;
    records.clear();
    GrowthRect growth;
    FigureRecord &figure = page.pDItem[d.pDdrg];
    // A figure moved alone has no drop case; it just takes over the outline's two end points.
    if (st.pCmode == 0 && st.pDmode == 1) {
        records.append(figureDragRecord(d.pDdrg, "move", figure, d));
        figure.x1 = d.pRSx;
        figure.y1 = d.pRSy;
        figure.x2 = d.pRSw;
        figure.y2 = d.pRSh;
        // All four values are already coordinates, so nothing is added as it is for a card's width
        // and height.
        cover(growth, d.pRSx, d.pRSy, d.pRSw, d.pRSh);
    } else {
        // Here the order carries no displacement: both calls work it out from pCodD. It does
        // decide that the figures' records precede the cards' in the step.
        FigureDoneSelect(page, m_parts.state.shift, true, d, records, growth.left, growth.top, growth.right,
                         growth.bottom);
        ItemDoneSelect(page, m_parts.state.shift, false, d, records, growth.left, growth.top, growth.right,
                       growth.bottom);
    }
    m_parts.finishCommit(growth, false);
}

} // namespace pinloft
