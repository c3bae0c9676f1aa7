// The rubber band: a press on empty canvas starts it, the drag shows it, the release selects
// every live unlocked item and live figure of a shown group that lies wholly inside.
#include "board/gestures/boardgestures.h"

#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"

#include <algorithm>

namespace pinloft {

void BoardGestures::bandPress(qint64 x, qint64 y)
{
    if (st.pMode != ViewNormal || st.pDrawMode > 0)
        return;
    // A new band starts with no extent: a release without a drag selects nothing.
    m_mouse.band.pCodS = {x, y, x, y};
    m_mouse.band.bandActive = true;
    m_mouse.band.bandDragged = false;
}

void BoardGestures::bandDrag(qint64 x, qint64 y)
{
    if (!m_mouse.band.bandActive || st.pMode != ViewNormal || st.pDrawMode > 0 || st.pCmode > 0 || st.pDmode > 0)
        return;
    m_mouse.band.pCodS[2] = x;
    m_mouse.band.pCodS[3] = y;
    if (x != m_mouse.band.pCodS[0] || y != m_mouse.band.pCodS[1]) {
        m_mouse.band.bandDragged = true;
        DrawTempLineS();
    }
}

void BoardGestures::bandRelease()
{
    if (!m_mouse.band.bandActive)
        return;
    m_mouse.band.bandActive = false;
    if (st.pMode != ViewNormal || st.pDrawMode > 0 || st.pCmode > 0 || st.pDmode > 0)
        return;
    if (!st.pEditDbl) {
        m_board.acts.commitEditor();
        m_board.acts.hideEditor();
        m_selection.ItemUnSelect();
        m_view.requestPaint(1);
    }
    MouseDownSelScope();
    m_mouse.band.bandDragged = false;
}

void BoardGestures::DrawTempLineS()
{
    if (!m_mouse.band.bandActive || !m_mouse.band.bandDragged)
        return;
    // The selection repaint draws the band over the picture with the marks.
    m_view.requestPaint(3);
}

void BoardGestures::MouseDownSelScope()
{
    const auto &c = m_mouse.band.pCodS;
    const QPoint scroll = m_view.scrollPosition();
    const qint64 left = std::min(c[0], c[2]) + scroll.x(), right = std::max(c[0], c[2]) + scroll.x();
    const qint64 top = std::min(c[1], c[3]) + scroll.y(), bottom = std::max(c[1], c[3]) + scroll.y();
    const DrawDoc doc = drawDocOf(page);
    const QString del = QStringLiteral("del");

    qint64 items = 0, item = 0;
    for (qint64 n = 1; n <= page.pCIcnt && n < page.pCItem.size(); ++n) {
        ItemRecord &it = page.pCItem[n];
        if (!DrawCanvasGroup(doc, false, n) || it.kind.value_or(QString()) == del || it.locked.value_or(false))
            continue;
        const qint64 l = it.x.value_or(0) - st.pOSXoff, t = it.y.value_or(0) - st.pOSYoff;
        const qint64 r = l + it.w.value_or(0), b = t + it.h.value_or(0);
        if (left < l && r < right && top < t && b < bottom) {
            it.selected = true;
            ++items;
            item = n;
        }
    }
    qint64 figures = 0, figure = 0;
    for (qint64 n = 1; n <= page.pDIcnt && n < page.pDItem.size(); ++n) {
        FigureRecord &f = page.pDItem[n];
        if (!DrawCanvasGroup(doc, true, n) || f.kind.value_or(QString()) == del)
            continue;
        const FigureRect e = FigureDimension(f, 0, st.pOSXoff, st.pOSYoff);
        if (left < e.left && e.left + e.width < right && top < e.top && e.top + e.height < bottom) {
            f.selected = true;
            ++figures;
            figure = n;
        }
    }
    st.pCmode = std::min<qint64>(items, 2);
    st.pCsel = items == 1 ? item : 0;
    st.pDmode = std::min<qint64>(figures, 2);
    st.pDsel = figures == 1 ? figure : 0;
    if (st.pCmode != 0 || st.pDmode != 0)
        m_view.requestPaint(3);
}

} // namespace pinloft
