// Committing a drag at the release: the moved or resized item or figure (or the whole
// selection) takes the outline's place or size as one undo step, the sheet grows to it, and a
// card released strictly inside another card is handed to the drop instead.
#include "board/gestures/boardgestures.h"

#include "board/gestures/recordtests.h"
#include "board/boardshell.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "document/undo/undojournal.h"

namespace pinloft {

namespace {

// The X and Y pairs hold whatever the key implies: ItemDone passes left and top for "move", but
// width and height for "resize".
UndoRecord itemRecord(qint64 no, const char *key, qint64 beforeX, qint64 beforeY, qint64 afterX, qint64 afterY)
{
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), no)
        .set(QStringLiteral("key"), QString::fromLatin1(key))
        .set(QStringLiteral("beforeX"), beforeX)
        .set(QStringLiteral("beforeY"), beforeY)
        .set(QStringLiteral("afterX"), afterX)
        .set(QStringLiteral("afterY"), afterY);
    return r;
}

// The before values are read from f itself, so the record must be built before the figure's points
// are overwritten. For a figure pRSw and pRSh are the second point, not a width and height.
UndoRecord figureRecord(qint64 no, const char *key, const FigureRecord &f, const BoardDragState &d)
{
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("fig"))
        .set(QStringLiteral("no"), no)
        .set(QStringLiteral("key"), QString::fromLatin1(key))
        .set(QStringLiteral("beforeX1"), f.x1.value_or(0))
        .set(QStringLiteral("beforeY1"), f.y1.value_or(0))
        .set(QStringLiteral("beforeX2"), f.x2.value_or(0))
        .set(QStringLiteral("beforeY2"), f.y2.value_or(0))
        .set(QStringLiteral("afterX1"), d.pRSx)
        .set(QStringLiteral("afterY1"), d.pRSy)
        .set(QStringLiteral("afterX2"), d.pRSw)
        .set(QStringLiteral("afterY2"), d.pRSh);
    return r;
}

// Widens g and never shrinks it. The corners may come in either order, as a figure's second point
// can lie left of or above its first: x values 300 and 120 put the left edge at 120 or less and
// the right edge at 300 or more.
void cover(GrowthRect &g, qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    g.left = qMin(g.left, qMin(left, right));
    g.top = qMin(g.top, qMin(top, bottom));
    g.right = qMax(g.right, qMax(left, right));
    g.bottom = qMax(g.bottom, qMax(top, bottom));
}

} // namespace

// The common end of both commits: the sheet grows to what moved, the records become one step.
void BoardGestures::finishCommit(const GrowthRect &growth, bool changed)
{
    // Growing comes before UndoPut and is handed the same records, so what it adds to them belongs
    // to the same undo step as the move.
    if (!growth.empty())
        m_board.acts.growSheet(growth.left, growth.top, growth.right, growth.bottom, m_records);
    // Read before the records are cleared below; afterwards an ordinary move would look like no
    // change.
    changed = changed || !m_records.isEmpty();
    UndoPut(page, m_records);
    m_records.clear();
    m_mouse.drag.pDrawKind.clear();
    m_view.requestPaint(1);
    if (changed)
        m_board.acts.markChanged();
}

// A pCkind of 1 is a move and anything else a resize, which touches only the dragged card even
// when more is selected.
void BoardGestures::ItemDone()
{
    BoardDragState &d = m_mouse.drag;
    if (d.pCdrg < 1 || d.pCdrg > page.pCIcnt || d.pCdrg >= page.pCItem.size() || isDeleted(page.pCItem[d.pCdrg]))
        return;
    m_records.clear();
    GrowthRect growth;
    bool dropped = false;
    ItemRecord &item = page.pCItem[d.pCdrg];
    if (m_mouse.pCkind != 1) {
        m_records.append(itemRecord(d.pCdrg, "resize", item.w.value_or(0), item.h.value_or(0), d.pRSw, d.pRSh));
        item.w = d.pRSw;
        item.h = d.pRSh;
        cover(growth, d.pRSx, d.pRSy, d.pRSx + d.pRSw, d.pRSy + d.pRSh);
    } else if (st.pCmode == 1 && st.pDmode == 0) {
        // Only a card moved as the sole selection can be dropped. The card still has its old x and
        // y here, so the test takes the outline's place.
        if (const qint64 target = ItemInclude(d.pCdrg, d.pRSx, d.pRSy)) {
            const qint64 undoBefore = page.pUndoPos;
            if (m_board.acts.dropCardOnto(d.pCdrg, target))
                droppedCardLeft();
            // A drop puts nothing into m_records and covers no growth, so a moved undo position is
            // what tells finishCommit that the document changed.
            dropped = page.pUndoPos != undoBefore;
        } else {
            m_records.append(itemRecord(d.pCdrg, "move", item.x.value_or(0), item.y.value_or(0), d.pRSx, d.pRSy));
            item.x = d.pRSx;
            item.y = d.pRSy;
            cover(growth, d.pRSx, d.pRSy, d.pRSx + d.pRSw, d.pRSy + d.pRSh);
        }
    } else {
        // The flag is true for the kind that was grabbed; FigureDone passes it the other way
        // round. Both calls fill the same records and growth, so a mixed selection moves as one
        // step.
        ItemDoneSelect(true, d, m_records, growth.left, growth.top, growth.right, growth.bottom);
        FigureDoneSelect(false, d, m_records, growth.left, growth.top, growth.right, growth.bottom);
    }
    finishCommit(growth, dropped);
}

void BoardGestures::droppedCardLeft()
{
    m_mouse.pCkind = 0;
    setPointer(PointerShape::Arrow);
    m_mouse.pObjMove = false;
    // The card that was chosen is gone, and comes back by undo unselected: nothing is chosen,
    // so Cut and Copy stand disabled like Delete.
    st.pCmode = 0;
    // The figure side needs no reset, as a drop happens only while pDmode is 0.
    st.pCsel = 0;
}

// Returns the lowest-numbered live card that strictly contains card no placed at x, y, or 0. A 100
// by 50 card at 20, 20 fits a 200 by 100 card at 10, 10, since 120 < 210 and 70 < 110; at 10, 20
// it shares the left edge and does not.
qint64 BoardGestures::ItemInclude(qint64 no, qint64 x, qint64 y) const
{
    const qint64 w = page.pCItem[no].w.value_or(0), h = page.pCItem[no].h.value_or(0);
    for (qint64 n = 1; n <= page.pCIcnt && n < page.pCItem.size(); ++n) {
        const ItemRecord &c = page.pCItem[n];
        if (n == no || isDeleted(c))
            continue;
        const qint64 cx = c.x.value_or(0), cy = c.y.value_or(0);
        if (cx < x && x + w < cx + c.w.value_or(0) && cy < y && y + h < cy + c.h.value_or(0))
            return n;
    }
    return 0;
}

void BoardGestures::FigureDone()
{
    BoardDragState &d = m_mouse.drag;
    if (d.pDdrg < 1 || d.pDdrg > page.pDIcnt || d.pDdrg >= page.pDItem.size() || isDeleted(page.pDItem[d.pDdrg]))
        return;
    m_records.clear();
    GrowthRect growth;
    FigureRecord &figure = page.pDItem[d.pDdrg];
    if (d.pDkind != 1) {
        const qint64 width = qAbs(d.pRSx - d.pRSw), height = qAbs(d.pRSy - d.pRSh);
        // Refused only when both sides are too small, so a long horizontal line of height 0 can
        // still be resized. The return skips finishCommit, so no undo step is made.
        if (width < pref(docpref::MinObjectWidth) && height < pref(docpref::MinObjectHeight)) {
            gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("図形の最小値以下にはリサイズできません。"),
                         QString());
            // The refused outline goes; the figure stays as it was.
            d.pDrawKind.clear();
            m_view.requestPaint(1);
            return;
        }
    }
    // A mode of 1 means exactly one selected object, so a figure moved alone is written here,
    // while a move of a larger selection goes through the two select calls.
    if (d.pDkind != 1 || (st.pCmode == 0 && st.pDmode == 1)) {
        m_records.append(figureRecord(d.pDdrg, d.pDkind != 1 ? "resize" : "move", figure, d));
        figure.x1 = d.pRSx;
        figure.y1 = d.pRSy;
        figure.x2 = d.pRSw;
        figure.y2 = d.pRSh;
        cover(growth, d.pRSx, d.pRSy, d.pRSw, d.pRSh);
    } else {
        FigureDoneSelect(true, d, m_records, growth.left, growth.top, growth.right, growth.bottom);
        ItemDoneSelect(false, d, m_records, growth.left, growth.top, growth.right, growth.bottom);
    }
    finishCommit(growth, false);
}

} // namespace pinloft
