// Moving the document's origin to the top-left corner of its extent: every live object, the
// extent and the saved bounds shift together, as one undo step. Undo and redo shift back and
// again through the same routine.
#include "board/board.h"

#include "common/docprefs.h"
#include "document/undo/undojournal.h"

namespace pinloft {

void Board::MoveZeroPopint()
{
    const qint64 x0 = st.pOSXmin, y0 = st.pOSYmin;
    MoveZeroPopint2(x0, y0);
    UndoRecord record;
    record.set(QStringLiteral("kind"), QStringLiteral("all"));
    record.set(QStringLiteral("key"), QStringLiteral("zeroMove"));
    record.set(QStringLiteral("x"), x0);
    record.set(QStringLiteral("y"), y0);
    UndoPut(page, {record});
    m_view.documentResized();
    m_view.requestPaint(1);
    wChanged(true);
}

void Board::MoveZeroPopint2(qint64 dx, qint64 dy)
{
    const QString del = QStringLiteral("del");
    for (qint64 n = 1; n <= page.pCIcnt && n < page.pCItem.size(); ++n) {
        ItemRecord &item = page.pCItem[n];
        if (item.kind.value_or(QString()) == del)
            continue;
        item.x = item.x.value_or(0) - dx;
        item.y = item.y.value_or(0) - dy;
    }
    for (qint64 n = 1; n <= page.pDIcnt && n < page.pDItem.size(); ++n) {
        FigureRecord &f = page.pDItem[n];
        if (f.kind.value_or(QString()) == del)
            continue;
        f.x1 = f.x1.value_or(0) - dx;
        f.y1 = f.y1.value_or(0) - dy;
        f.x2 = f.x2.value_or(0) - dx;
        f.y2 = f.y2.value_or(0) - dy;
    }
    st.pOSXmin -= dx;
    st.pOSYmin -= dy;
    st.pOSXmax -= dx;
    st.pOSYmax -= dy;
    st.pOSXoff = st.pOSXmin;
    st.pOSYoff = st.pOSYmin;
    page.pPref[docpref::MinX] = st.pOSXmin;
    page.pPref[docpref::MinY] = st.pOSYmin;
    page.pPref[docpref::MaxX] = st.pOSXmax;
    page.pPref[docpref::MaxY] = st.pOSYmax;
}

void Board::UndoZero(qint64 dx, qint64 dy)
{
    MoveZeroPopint2(dx, dy);
    m_view.documentResized();
}

} // namespace pinloft
