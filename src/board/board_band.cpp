// The rubber band: a press on empty canvas starts it, the drag shows it, the release selects
// every live unlocked item and live figure of a shown group that lies wholly inside.
#include "board/board.h"

#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"

#include <algorithm>

namespace pinloft {

// Starts a band in the normal view with no drawing mode on. The point is kept in canvas
// coordinates; the scroll position is added only when MouseDownSelScope compares the band with the
// objects.
void Board::bandPress(qint64 x, qint64 y)
{
    if (st.pMode != ViewNormal || st.pDrawMode > 0)
        return;
    // A new band starts with no extent: a release without a drag selects nothing.
    m_selection.state().pCodS = {x, y, x, y};
    m_selection.state().bandActive = true;
    m_selection.state().bandDragged = false;
}

void Board::bandDrag(qint64 x, qint64 y)
{
    // A selected card or figure (pCmode or pDmode above 0) means the drag belongs to that object,
    // so the band stays as it is.
    if (!m_selection.state().bandActive || st.pMode != ViewNormal || st.pDrawMode > 0 || st.pCmode > 0 || st.pDmode > 0)
        return;
    // Only the second corner moves. It may lie left of or above the first; the corners are sorted
    // on release.
    m_selection.state().pCodS[2] = x;
    m_selection.state().pCodS[3] = y;
    if (x != m_selection.state().pCodS[0] || y != m_selection.state().pCodS[1]) {
        m_selection.state().bandDragged = true;
        DrawTempLineS();
    }
}

void Board::bandRelease()
{
    if (!m_selection.state().bandActive)
        return;
    // Cleared before the mode check, so a release in another mode still ends the band.
    m_selection.state().bandActive = false;
    if (st.pMode != ViewNormal || st.pDrawMode > 0 || st.pCmode > 0 || st.pDmode > 0)
        return;
    // After a double click the editor it opened must stay open. Otherwise the old selection is
    // dropped first, since MouseDownSelScope only sets selected marks and never clears them.
    if (!st.pEditDbl) {
        m_editor.EditFieldDone();
        m_editor.EditFieldDisable();
        m_selection.ItemUnSelect();
        m_view.requestPaint(1);
    }
    MouseDownSelScope();
    m_selection.state().bandDragged = false;
}

void Board::DrawTempLineS()
{
    if (!m_selection.state().bandActive || !m_selection.state().bandDragged)
        return;
    // The selection repaint draws the band over the picture with the marks.
    m_view.requestPaint(3);
}

void Board::MouseDownSelScope()
{
    // A band from (200, 150) to (50, 40) with the sheet scrolled by (0, 100) becomes left 50,
    // right 200, top 140, bottom 250.
    const auto &c = m_selection.state().pCodS;
    const QPoint scroll = m_view.scrollPosition();
    const qint64 left = std::min(c[0], c[2]) + scroll.x(), right = std::max(c[0], c[2]) + scroll.x();
    const qint64 top = std::min(c[1], c[3]) + scroll.y(), bottom = std::max(c[1], c[3]) + scroll.y();
    const DrawDoc doc = drawDocOf(page);
    const QString del = QStringLiteral("del");

    qint64 items = 0, item = 0;
    // Object numbers start at 1. The size test guards against a count larger than the list.
    for (qint64 n = 1; n <= page.pCIcnt && n < page.pCItem.size(); ++n) {
        ItemRecord &it = page.pCItem[n];
        if (!DrawCanvasGroup(doc, false, n) || it.kind.value_or(QString()) == del || it.locked.value_or(false))
            continue;
        const qint64 l = it.x.value_or(0) - st.pOSXoff, t = it.y.value_or(0) - st.pOSYoff;
        const qint64 r = l + it.w.value_or(0), b = t + it.h.value_or(0);
        // The comparison is strict, so a card whose edge touches the band is left out.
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
    // The modes mean none, one or several: three cards give pCmode 2 and pCsel 0, a single card
    // number 7 gives pCmode 1 and pCsel 7. Figures are counted separately.
    st.pCmode = std::min<qint64>(items, 2);
    st.pCsel = items == 1 ? item : 0;
    st.pDmode = std::min<qint64>(figures, 2);
    st.pDsel = figures == 1 ? figure : 0;
    if (st.pCmode != 0 || st.pDmode != 0)
        m_view.requestPaint(3);
}

} // namespace pinloft
