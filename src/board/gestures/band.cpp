// The rubber band: a press on empty canvas starts it, the drag shows it (and scrolls the view
// at the canvas edge), the release selects every live unlocked item and live figure of a
// shown group that lies wholly inside; with Option held the release makes a new card instead.
#include "board/gestures/gestures.h"

#include "board/boardstate.h"
#include "board/boardview.h"
#include "board/selection/boardselection.h"
#include "common/boardkeys.h"
#include "document/page/page.h"

#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"

#include <QPainter>

#include <algorithm>

namespace pinloft {

void BandGesture::press(qint64 x, qint64 y, MouseKeys)
{
    const BoardState &st = m_parts.board.state;
    if (m_parts.board.views.pMode != ViewNormal || st.pDrawMode > 0)
        return;
    // A new band starts with no extent: a release without a drag selects nothing.
    m_band.pCodS = {x, y, x, y};
    m_band.bandActive = true;
    m_band.bandDragged = false;
}

bool BandGesture::move(qint64 x, qint64 y, MouseKeys)
{
    if (!m_band.bandActive)
        return false;
    const BoardState &st = m_parts.board.state;
    if (m_parts.board.views.pMode == ViewNormal && st.pDrawMode == 0 && st.pCmode == 0 && st.pDmode == 0) {
        m_band.pCodS[2] = x;
        m_band.pCodS[3] = y;
        if (x != m_band.pCodS[0] || y != m_band.pCodS[1]) {
            m_band.bandDragged = true;
            DrawTempLineS();
        }
    }
    return m_autoScroll.step(m_band.pCodS, x, y);
}

void BandGesture::release(qint64 x, qint64 y, MouseKeys keys, bool)
{
    // Option (or Ctrl, where the desktop keeps Alt-drags for moving windows) makes a new card.
    if (boardClickHeld(BoardGesture::NewTextCard, keys.held())) {
        m_band.bandActive = false;
        m_parts.board.acts.commitEditor();
        m_parts.board.acts.makeCardAt(x, y); // a canvas point: the maker adds the scroll
        return;
    }
    m_parts.state.drag.pDrawKind.clear();
    if (!m_band.bandActive)
        return;
    m_band.bandActive = false;
    const BoardState &st = m_parts.board.state;
    if (m_parts.board.views.pMode != ViewNormal || st.pDrawMode > 0 || st.pCmode > 0 || st.pDmode > 0)
        return;
    if (!st.pEditDbl) {
        m_parts.board.acts.commitEditor();
        m_parts.board.acts.hideEditor();
        m_parts.selection.ItemUnSelect();
        m_parts.board.view.requestPaint(1);
    }
    MouseDownSelScope();
    m_band.bandDragged = false;
}

void BandGesture::paint(QPainter &g) const
{
    if (!m_band.bandActive || !m_band.bandDragged)
        return;
    const auto &c = m_band.pCodS;
    g.save();
    g.setPen(QPen(QColor(0, 0, 0), 0));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(QPointF(c[0], c[1]), QPointF(c[2], c[3])).normalized());
    g.restore();
}

void BandGesture::DrawTempLineS()
{
    if (!m_band.bandActive || !m_band.bandDragged)
        return;
    // The selection repaint draws the band over the picture with the marks.
    m_parts.board.view.requestPaint(3);
}

void BandGesture::MouseDownSelScope()
{
    Page &page = m_parts.board.page;
    BoardState &st = m_parts.board.state;
    BoardView &view = m_parts.board.view;
    const auto &c = m_band.pCodS;
    const QPoint scroll = view.scrollPosition();
    const qint64 left = std::min(c[0], c[2]) + scroll.x(), right = std::max(c[0], c[2]) + scroll.x();
    const qint64 top = std::min(c[1], c[3]) + scroll.y(), bottom = std::max(c[1], c[3]) + scroll.y();
    const DrawDoc doc = drawDocOf(page, KeptDrawing::Used);
    const QString del = QStringLiteral("del");

    // Only the records the band takes are written: one taken for writing is noted as changed.
    qint64 items = 0, item = 0;
    for (qint64 n = 1; n <= page.pCIcnt && n < page.pCItem.size(); ++n) {
        const ItemRecord &it = page.pCItem.at(n);
        if (!DrawCanvasGroup(doc, false, n) || it.kind.value_or(QString()) == del || it.locked.value_or(false))
            continue;
        const qint64 l = it.x.value_or(0) - m_parts.board.sheet.pOSXoff, t = it.y.value_or(0) - m_parts.board.sheet.pOSYoff;
        const qint64 r = l + it.w.value_or(0), b = t + it.h.value_or(0);
        if (left < l && r < right && top < t && b < bottom) {
            page.pCItem[n].selected = true;
            ++items;
            item = n;
        }
    }
    qint64 figures = 0, figure = 0;
    for (qint64 n = 1; n <= page.pDIcnt && n < page.pDItem.size(); ++n) {
        const FigureRecord &f = page.pDItem.at(n);
        if (!DrawCanvasGroup(doc, true, n) || f.kind.value_or(QString()) == del)
            continue;
        const FigureRect e = FigureDimension(f, 0, m_parts.board.sheet.pOSXoff, m_parts.board.sheet.pOSYoff);
        if (left < e.left && e.left + e.width < right && top < e.top && e.top + e.height < bottom) {
            page.pDItem[n].selected = true;
            ++figures;
            figure = n;
        }
    }
    st.pCmode = std::min<qint64>(items, 2);
    st.pCsel = items == 1 ? item : 0;
    st.pDmode = std::min<qint64>(figures, 2);
    st.pDsel = figures == 1 ? figure : 0;
    if (st.pCmode != 0 || st.pDmode != 0)
        view.requestPaint(3);
}

} // namespace pinloft
