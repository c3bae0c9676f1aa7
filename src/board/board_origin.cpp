// Moving the document's origin to the top-left corner of its extent: every live object, the
// extent and the saved bounds shift together, as one undo step. Undo and redo shift back and
// again through the same routine.
#include "board/board.h"

#include "common/docprefs.h"
#include "document/undo/undojournal.h"

namespace pinloft {

void Board::MoveZeroPopint()
{
    const qint64 x0 = m_state.pOSXmin, y0 = m_state.pOSYmin;
    MoveZeroPopint2(x0, y0);
    UndoRecord record;
    record.set(QStringLiteral("kind"), QStringLiteral("all"));
    record.set(QStringLiteral("key"), QStringLiteral("zeroMove"));
    record.set(QStringLiteral("x"), x0);
    record.set(QStringLiteral("y"), y0);
    UndoPut(m_page, {record});
    m_view.documentResized();
    m_view.requestPaint(1);
    wChanged(true);
}

void Board::MoveZeroPopint2(qint64 dx, qint64 dy)
{
    const QString del = QStringLiteral("del");
    for (qint64 n = 1; n <= m_page.pCIcnt && n < m_page.pCItem.size(); ++n) {
        ItemRecord &item = m_page.pCItem[n];
        if (item.kind.value_or(QString()) == del)
            continue;
        item.x = item.x.value_or(0) - dx;
        item.y = item.y.value_or(0) - dy;
    }
    for (qint64 n = 1; n <= m_page.pDIcnt && n < m_page.pDItem.size(); ++n) {
        FigureRecord &f = m_page.pDItem[n];
        if (f.kind.value_or(QString()) == del)
            continue;
        f.x1 = f.x1.value_or(0) - dx;
        f.y1 = f.y1.value_or(0) - dy;
        f.x2 = f.x2.value_or(0) - dx;
        f.y2 = f.y2.value_or(0) - dy;
    }
    m_state.pOSXmin -= dx;
    m_state.pOSYmin -= dy;
    m_state.pOSXmax -= dx;
    m_state.pOSYmax -= dy;
    m_state.pOSXoff = m_state.pOSXmin;
    m_state.pOSYoff = m_state.pOSYmin;
    m_page.pPref[docpref::MinX] = m_state.pOSXmin;
    m_page.pPref[docpref::MinY] = m_state.pOSYmin;
    m_page.pPref[docpref::MaxX] = m_state.pOSXmax;
    m_page.pPref[docpref::MaxY] = m_state.pOSYmax;
}

void Board::UndoZero(qint64 dx, qint64 dy)
{
    MoveZeroPopint2(dx, dy);
    m_view.documentResized();
}

} // namespace pinloft
