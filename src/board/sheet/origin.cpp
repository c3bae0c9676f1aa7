// Moving the document's origin to the top-left corner of its extent: every live object, the
// extent and the saved bounds shift together, as one undo step. Undo and redo shift back and
// again through the same routine.
#include "board/sheet/boardsheet.h"

#include "board/boardcontext.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "document/page/page.h"

#include "common/docprefs.h"
#include "document/undo/undojournal.h"

namespace pinloft {

void BoardSheet::MoveZeroPopint()
{
    const qint64 x0 = m_sheet.pOSXmin, y0 = m_sheet.pOSYmin;
    MoveZeroPopint2(x0, y0);
    UndoRecord record;
    record.set(QStringLiteral("kind"), QStringLiteral("all"));
    record.set(QStringLiteral("key"), QStringLiteral("zeroMove"));
    record.set(QStringLiteral("x"), x0);
    record.set(QStringLiteral("y"), y0);
    UndoPut(m_page, {record});
    m_view.documentResized();
    m_view.requestPaint(1);
    m_acts.markChanged();
}

void BoardSheet::MoveZeroPopint2(qint64 dx, qint64 dy)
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
    m_sheet.pOSXmin -= dx;
    m_sheet.pOSYmin -= dy;
    m_sheet.pOSXmax -= dx;
    m_sheet.pOSYmax -= dy;
    m_sheet.pOSXoff = m_sheet.pOSXmin;
    m_sheet.pOSYoff = m_sheet.pOSYmin;
    m_page.pPref[docpref::MinX] = m_sheet.pOSXmin;
    m_page.pPref[docpref::MinY] = m_sheet.pOSYmin;
    m_page.pPref[docpref::MaxX] = m_sheet.pOSXmax;
    m_page.pPref[docpref::MaxY] = m_sheet.pOSYmax;
}

} // namespace pinloft
