// The pointer on the grid: selecting, hovering, dragging a selected thumbnail onto another
// one, and the double click that opens a document.
#include "binder/binderview.h"

namespace pinloft {

void BinderView::setCursor(BinderCursor cursor)
{
    pointer.cursor = cursor;
    m_host.setCursorShape(cursor);
}

bool BinderView::Event_MouseDown(qint64 x, qint64 y, bool contextual)
{
    BinderModel &m = contents.model;
    bool taken = false;
    if (!pointer.pObjMove) {
        pointer.pCidxFlg = ItemNoGet(m, pointer, x + pScrX, y + pScrY);
        if (pointer.pCidxFlg)
            pointer.pCidxNew = m.pCidx;
    }
    if (m.pCidx >= 1 && contextual) {
        pointer.pCkind = 0;
    } else if (m.pCidx >= 1 && pointer.pCkind == 1) {
        setCursor(BinderCursor::ClosedHand);
        pointer.pCodC[0] = x;
        pointer.pCodC[1] = y;
        taken = true;
    }
    if (!taken) {
        setCursor(BinderCursor::Arrow);
        pointer.pObjMove = false;
        m_host.refresh();
    }
    return taken;
}

void BinderView::Event_MouseMove(qint64 x, qint64 y)
{
    const BinderCursor before = pointer.cursor;
    if (MouseMoveItem(contents.model, pointer, x + pScrX, y + pScrY)) {
        if (before != pointer.cursor)
            m_host.setCursorShape(pointer.cursor);
        return;
    }
    if (before != BinderCursor::Arrow)
        setCursor(BinderCursor::Arrow);
    pointer.pObjMove = false;
    pointer.pCkind = 0;
    contents.model.pCidx = 0;
}

bool BinderView::inScrollBand(qint64 y) const
{
    return y < kBinderScrollBand || y > m_host.canvasSize().height() - kBinderScrollBand;
}

void BinderView::Event_MouseDrag(qint64 x, qint64 y)
{
    if (!pointer.pCidxFlg || pointer.pCkind != 1)
        return;
    ItemMove();
    pointer.pCodC[2] = x;
    pointer.pCodC[3] = y;
    if (scroll.enabled) {
        // The press point moves with the grid, so the outline stays under the pointer.
        if (y < kBinderScrollBand && pScrY > 0) {
            pointer.pCodC[1] += kBinderScrollStep;
            scrollTo(pScrY - kBinderScrollStep);
        } else if (y > m_host.canvasSize().height() - kBinderScrollBand && pScrY < scroll.maximum) {
            pointer.pCodC[1] -= kBinderScrollStep;
            scrollTo(pScrY + kBinderScrollStep);
        }
    }
    ItemMove();
}

void BinderView::ItemMove()
{
    const BinderModel &m = contents.model;
    if (m.pCidx < 1 || m.pCidx > m.pCIcnt)
        return;
    const BinderEntry &e = m.at(m.pCidx);
    pointer.pRSx = pointer.pCodC[2] - pointer.pCodC[0] + e.x;
    pointer.pRSy = pointer.pCodC[3] - pointer.pCodC[1] + e.y;
    pointer.pRSw = e.w;
    pointer.pRSh = e.h;
    // The first step of a drag only arms the outline: its drag point is still the last one.
    if (pointer.pRSflg && (pointer.pCodC[2] != 0 || pointer.pCodC[3] != 0)) {
        pointer.pDrawKind = QStringLiteral("ItemMove");
        m_host.refresh();
    }
    pointer.pRSflg = true;
}

std::optional<QRect> BinderView::outline() const
{
    if (pointer.pDrawKind != u"ItemMove" || !pointer.pRSflg || contents.model.pCidx < 1)
        return std::nullopt;
    return QRect(int(pointer.pRSx - pScrX), int(pointer.pRSy - pScrY), int(pointer.pRSw), int(pointer.pRSh));
}

void BinderView::Event_MouseUp(qint64 x, qint64 y)
{
    if (!pointer.pCidxFlg) {
        ItemUnSelect(contents.model);
        m_host.refresh();
        return;
    }
    if (pointer.pCkind > 0)
        ItemDone(ItemInclude(contents.model, x + pScrX, y + pScrY));
    pointer.pRSflg = false;
    pointer.pDrawKind.clear();
    m_host.refresh();
}

void BinderView::ItemDone(qint64 n)
{
    BinderModel &m = contents.model;
    if (!pointer.pCidxFlg || pointer.pCkind != 1 || n == 0 || n == pointer.pCidxNew)
        return;
    if (!contents.ItemMoveTo(m.pCidx, n))
        return;
    // The entry is now at n: dropping it back on its old place moves it back, dropping it on
    // itself does nothing.
    m.pCidx = n;
    pointer.pCidxNew = n;
}

void BinderView::CanvasBack_DoubleClick(qint64 x, qint64 y)
{
    if (!ItemNoGet(contents.model, pointer, x + pScrX, y + pScrY))
        return;
    pointer.pCidxFlg = true;
    pointer.pCkind = 0;
    setCursor(BinderCursor::Arrow);
    pointer.pObjMove = false;
    m_host.refresh();
    LinkLaunch();
}

} // namespace pinloft
