// The pointer without a button: the hover over selected objects prepares what a press will do
// and shows it by the pointer's shape; the wheel scrolls.
#include "board/gestures/boardgestures.h"

#include "board/gestures/recordtests.h"
#include "common/appsettings.h"

namespace pinloft {

void BoardGestures::Event_MouseMove(qint64 x, qint64 y)
{
    // The list view's separator follows its own bar; the whole view has no hover.
    if (views.pMode == ViewNormal)
        MouseMoveObject(x, y);
}

void BoardGestures::MouseMoveObject(qint64 x, qint64 y)
{
    const QPoint scroll = m_view.scrollPosition();
    const qint64 px = x + scroll.x() + sheet.pOSXoff;
    const qint64 py = y + scroll.y() + sheet.pOSYoff;
    const bool a = MouseMoveItem(px, py);
    const bool b = MouseMoveFigure(px, py);
    if (a || b)
        return;
    setPointer(PointerShape::Arrow);
    m_mouse.pObjMove = false;
    m_mouse.pCkind = 0;
    m_mouse.drag.pCdrg = 0;
    m_mouse.drag.pDkind = 0;
    m_mouse.drag.pDdrg = 0;
}

bool BoardGestures::MouseMoveItem(qint64 px, qint64 py)
{
    if (m_acts.editorOpen())
        return false;
    // Top first, as painted: unlocked cards over locked ones, later cards over earlier ones.
    const qint64 last = qMin<qint64>(page().pCIcnt, page().pCItem.size() - 1);
    for (qint64 k = 0; k < 2 * last; ++k) {
        const qint64 i = last - k % last;
        // Read only: a record taken for writing is noted as changed, and the hover passes
        // over every card at each move of the pointer.
        const ItemRecord &item = page().pCItem.at(i);
        if (isDeleted(item) || !item.selected.value_or(false) || item.locked.value_or(false) != (k >= last))
            continue;
        const qint64 x = item.x.value_or(0), y = item.y.value_or(0);
        const qint64 w = item.w.value_or(0), h = item.h.value_or(0);
        if (!(x < px && px < x + w && y < py && py < y + h))
            continue;
        const bool corner = px > x + w - 10 && py > y + h - 10;
        setPointer(corner ? PointerShape::AllDirections : PointerShape::OpenHand);
        m_mouse.pObjMove = !corner;
        m_mouse.pCkind = corner ? 2 : 1;
        m_mouse.drag.pCdrg = i;
        return true;
    }
    return false;
}

bool BoardGestures::MouseMoveFigure(qint64 px, qint64 py)
{
    const auto between = [](qint64 v, qint64 low, qint64 high) { return low < v && v < high; };
    // The figure painted last is on top.
    for (qint64 i = qMin<qint64>(page().pDIcnt, page().pDItem.size() - 1); i >= 1; --i) {
        const FigureRecord &figure = page().pDItem.at(i);
        if (isDeleted(figure) || !figure.selected.value_or(false))
            continue;
        const std::optional<FigureHandles> h = FigureGetHandle(figure);
        if (!h)
            continue;
        if (!(between(px, h->left, h->left + h->width) && between(py, h->top, h->top + h->height)))
            continue;
        const auto &s1 = h->handle1, &s2 = h->handle2;
        qint64 kind = 1;
        if (qAbs(figure.x1.value_or(0) - figure.x2.value_or(0)) <= 4) {
            // Nearly vertical: only the height of the squares counts.
            kind = between(py, s1[1], s1[3]) ? 2 : (between(py, s2[1], s2[3]) ? 3 : 1);
        } else if (qAbs(figure.y1.value_or(0) - figure.y2.value_or(0)) <= 4) {
            kind = between(px, s1[0], s1[2]) ? 2 : (between(px, s2[0], s2[2]) ? 3 : 1);
        } else if (between(px, s1[0], s1[2]) && between(py, s1[1], s1[3])) {
            kind = 2;
        } else if (between(px, s2[0], s2[2]) && between(py, s2[1], s2[3])) {
            kind = 3;
        } else if (isBoxFigure(figure)) {
            const bool band = px <= h->left + 4 || px >= h->left + h->width - 4 || py <= h->top + 4
                              || py >= h->top + h->height - 4;
            // The inside of a rectangle or oval belongs to no figure.
            if (!band)
                return false;
        } else if (!isLineFigure(figure)) {
            return false;
        }
        setPointer(kind == 1 ? PointerShape::OpenHand : PointerShape::AllDirections);
        m_mouse.pObjMove = kind == 1;
        m_mouse.drag.pDkind = kind;
        m_mouse.drag.pDdrg = i;
        return true;
    }
    return false;
}

bool BoardGestures::Event_MouseWheel(qint64 deltaX, qint64 deltaY)
{
    if (gAppSettings().gPref[pref::WheelOnScrollBarOnly] > 0)
        return false;
    ScrollBars bars = m_view.scrollBars();
    const QPoint scroll = m_view.scrollPosition();
    if (bars.h.enabled && deltaX != 0) {
        bars.h.scroll = scroll.x() + deltaX * 9;
        m_view.setScrollBars(bars.h, std::nullopt, ScrollSet::AsUser);
    }
    if (bars.v.enabled && deltaY != 0) {
        bars.v.scroll = scroll.y() + deltaY * 9;
        m_view.setScrollBars(std::nullopt, bars.v, ScrollSet::AsUser);
    }
    return false;
}

} // namespace pinloft
