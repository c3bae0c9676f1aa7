// The clicks on the canvas that open and close the in-place editor: a double click on a text
// card opens it there, a click on empty canvas stores and hides it.
#include "board/board.h"

#include "board/boardprefs.h"
#include "document/drawcanvas.h"
#include "document/drawgeom.h"
#include "document/drawpage.h"

namespace pinloft {

void Board::canvasPressed()
{
    st.pEditDbl = false;
}

void Board::canvasReleasedOnEmpty()
{
    if (st.pMode != ViewNormal || st.pDrawMode > 0 || st.pCmode > 0 || st.pDmode > 0)
        return;
    // The release that ends a double click leaves the editor it opened alone.
    if (st.pEditDbl)
        return;
    EditFieldDone();
    EditFieldDisable();
    m_view.requestPaint(1);
}

void Board::CanvasBack_DoubleClick(qint64 x, qint64 y)
{
    st.pEditDbl = true;
    EditFieldDone();
    EditFieldDisable();
    m_view.requestPaint(3);
    const QPoint sheet = sheetPointOf(x, y);
    const qint64 n = itemAt(sheet.x(), sheet.y());
    if (n > 0 && page.pCItem[n].kind.value_or(QString()) == QLatin1String("text"))
        openEditorOnItem(n, true);
}

QPoint Board::sheetPointOf(qint64 x, qint64 y) const
{
    if (st.pMode == ViewWhole) {
        // The whole view shows the extent scaled into the canvas from its corner.
        const QSize canvas = m_view.canvasRect().size();
        const qint64 minX = pref(docpref::MinX);
        const qint64 minY = pref(docpref::MinY);
        const auto fit = wholeViewFit(pref(docpref::MaxX) - minX, pref(docpref::MaxY) - minY, canvas.width(),
                                      canvas.height());
        if (fit && fit->scale > 0)
            return QPoint(int(minX + double(x) / fit->scale - st.pOSXoff),
                          int(minY + double(y) / fit->scale - st.pOSYoff));
    }
    const QPoint scroll = m_view.scrollPosition();
    return QPoint(int(x + scroll.x()), int(y + scroll.y()));
}

qint64 Board::itemAt(qint64 sx, qint64 sy) const
{
    const DrawDoc doc = drawDocOf(page);
    for (qint64 n = std::min<qint64>(page.pCIcnt, page.pCItem.size() - 1); n >= 1; --n) {
        const ItemRecord &item = page.pCItem[n];
        if (item.kind.value_or(QString()) == QLatin1String("del") || !DrawCanvasGroup(doc, false, n))
            continue;
        const qint64 left = item.x.value_or(0) - st.pOSXoff;
        const qint64 top = item.y.value_or(0) - st.pOSYoff;
        if (left <= sx && sx <= left + item.w.value_or(0) && top <= sy && sy <= top + item.h.value_or(0))
            return n;
    }
    return 0;
}

} // namespace pinloft
