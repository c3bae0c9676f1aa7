// Hit tests of a press: the item or figure under a sheet point becomes the current one and
// the selection follows the keys held; figures' boxes and end-point handles.
#include "board/gestures/boardgestures.h"

#include "board/gestures/recordtests.h"
#include "common/boardkeys.h"
#include "common/userinteraction.h"
#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"
#include "document/undo/undojournal.h"

namespace pinloft {

qint64 BoardGestures::ItemNoGet(qint64 x, qint64 y, MouseKeys keys)
{
    // The hover has found a selected item under the pointer: the press works on it.
    if (m_mouse.pCkind != 0)
        return 1;
    st.pCsel = 0;
    // The press takes the card drawn on top: locked cards are painted beneath unlocked ones and a
    // later card over an earlier one, so the highest-numbered unlocked card under the point wins;
    // Command reaches a locked card only where no unlocked one covers it.
    qint64 topUnlocked = 0, topLocked = 0;
    const DrawDoc doc = drawDocOf(page(), KeptDrawing::Used);
    for (qint64 i = 1; i <= page().pCIcnt && i < page().pCItem.size(); ++i) {
        if (!DrawCanvasGroup(doc, false, i))
            continue;
        const ItemRecord &item = page().pCItem.at(i);
        if (isDeleted(item) || m_acts.editorOpen())
            continue;
        const qint64 left = item.x.value_or(0) - sheet.pOSXoff;
        const qint64 top = item.y.value_or(0) - sheet.pOSYoff;
        if (left <= x && x <= left + item.w.value_or(0) && top <= y && y <= top + item.h.value_or(0))
            (item.locked.value_or(false) ? topLocked : topUnlocked) = i;
        // Written only where the selection changes (and item not read after): what reads the
        // lists' changes (the saved preview, the board's faces) would take a click for a
        // change of every card.
        if (!boardClickHeld(BoardGesture::AddToSelection, keys.held()) && item.selected != false)
            page().pCItem[i].selected = false;
    }
    const qint64 hit = topUnlocked > 0 ? topUnlocked : (keys.command ? topLocked : 0);
    if (hit > 0) {
        ItemRecord &item = page().pCItem[hit];
        // Command unlocks the item it hits; an unlocked item has nothing to record.
        if (boardClickHeld(BoardGesture::SelectLocked, keys.held()) && item.locked.value_or(false)) {
            UndoRecord r;
            r.set(QStringLiteral("kind"), QStringLiteral("item"))
                .set(QStringLiteral("no"), hit)
                .set(QStringLiteral("key"), QStringLiteral("lock"))
                .set(QStringLiteral("before"), true)
                .set(QStringLiteral("after"), false);
            // Refused in the middle of a click, where a message would take the release.
            if (UndoPutOrRefuse(page(), {r})) {
                item.locked = false;
                m_acts.markChanged();
            } else {
                gUi().beep();
            }
        }
        if (!item.locked.value_or(false)) {
            st.pCsel = hit;
            item.selected = true;
        }
    }
    if (m_acts.editorOpen())
        return 0;
    return selectionOf(page().pCItem, page().pCIcnt).mode;
}

qint64 BoardGestures::FigureNoGet(qint64 x, qint64 y, MouseKeys keys)
{
    if (m_mouse.drag.pDkind != 0)
        return 1;
    st.pDsel = 0;
    // Figures are painted in ascending number: the last one under the point is on top.
    qint64 hit = 0;
    const DrawDoc doc = drawDocOf(page(), KeptDrawing::Used);
    for (qint64 n = 1; n <= page().pDIcnt && n < page().pDItem.size(); ++n) {
        if (!DrawCanvasGroup(doc, true, n))
            continue;
        const FigureRecord &figure = page().pDItem.at(n);
        if (isDeleted(figure))
            continue;
        const FigureRect box = FigureDimension(figure, m_mouse.drag.pDkind, sheet.pOSXoff, sheet.pOSYoff);
        const bool boxFigure = isBoxFigure(figure);
        // As for the cards; figure is not read after.
        if (!boardClickHeld(BoardGesture::AddToSelection, keys.held()) && figure.selected != false)
            page().pDItem[n].selected = false;
        const qint64 right = box.left + box.width, bottom = box.top + box.height;
        if (!(box.left <= x && x <= right && box.top <= y && y <= bottom))
            continue;
        // Rectangles and ovals answer only on the band along their outline.
        if (boxFigure && !(x <= box.left + 4 || x >= right - 4 || y <= box.top + 4 || y >= bottom - 4))
            continue;
        hit = n;
    }
    if (hit > 0) {
        st.pDsel = hit;
        page().pDItem[hit].selected = true;
    }
    if (m_acts.editorOpen())
        return 0;
    return selectionOf(page().pDItem, page().pDIcnt).mode;
}

std::optional<FigureHandles> FigureGetHandle(const FigureRecord &figure)
{
    if (isDeleted(figure))
        return std::nullopt;
    const qint64 x1 = figure.x1.value_or(0), y1 = figure.y1.value_or(0);
    const qint64 x2 = figure.x2.value_or(0), y2 = figure.y2.value_or(0);
    FigureHandles h;
    h.left = qMin(x1, x2);
    h.top = qMin(y1, y2);
    h.width = qMax<qint64>(qAbs(x2 - x1), 4);
    h.height = qMax<qint64>(qAbs(y2 - y1), 4);
    // Each square reaches from its end point towards the other one.
    const auto axis = [](qint64 a, qint64 b, qint64 &from1, qint64 &to1, qint64 &from2, qint64 &to2) {
        if (a < b) {
            from1 = a, to1 = a + 10, from2 = b - 10, to2 = b;
        } else {
            from1 = a - 10, to1 = a, from2 = b, to2 = b + 10;
        }
    };
    axis(x1, x2, h.handle1[0], h.handle1[2], h.handle2[0], h.handle2[2]);
    axis(y1, y2, h.handle1[1], h.handle1[3], h.handle2[1], h.handle2[3]);
    return h;
}

} // namespace pinloft
