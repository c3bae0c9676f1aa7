// Until the board's own mouse dispatch is in place: a press picks the card or figure under the
// pointer or starts a rubber band on empty canvas, moves drag the band, the release ends it.
#include "board/board.h"

#include "document/drawcanvas.h"
#include "document/drawpage.h"

namespace pinloft {

namespace {

qint64 figureAt(const Page &page, qint64 sx, qint64 sy, qint64 offX, qint64 offY)
{
    const DrawDoc doc = drawDocOf(page);
    for (qint64 n = std::min<qint64>(page.pDIcnt, page.pDItem.size() - 1); n >= 1; --n) {
        const FigureRecord &f = page.pDItem[n];
        if (f.kind.value_or(QString()) == QLatin1String("del") || !DrawCanvasGroup(doc, true, n))
            continue;
        const FigureRect r = FigureDimension(f, 0, offX, offY);
        if (r.left <= sx && sx <= r.left + r.width && r.top <= sy && sy <= r.top + r.height)
            return n;
    }
    return 0;
}

} // namespace

bool Board::interimCanvasPress(qint64 x, qint64 y)
{
    if (st.pMode != ViewNormal || st.pDrawMode > 0)
        return false;
    const QPoint sheet = sheetPointOf(x, y);
    const qint64 item = itemAt(sheet.x(), sheet.y());
    const qint64 figure = item > 0 ? 0 : figureAt(page, sheet.x(), sheet.y(), st.pOSXoff, st.pOSYoff);
    if (item > 0 || figure > 0) {
        const bool alreadySelected = item > 0 ? page.pCItem[item].selected.value_or(false)
                                              : page.pDItem[figure].selected.value_or(false);
        if (!alreadySelected) {
            ItemUnSelect();
            FigureUnSelect();
            if (item > 0)
                page.pCItem[item].selected = true;
            else
                page.pDItem[figure].selected = true;
            st.pCmode = item > 0 ? 1 : 0;
            st.pCsel = item;
            st.pDmode = figure > 0 ? 1 : 0;
            st.pDsel = figure;
        }
        m_view.requestPaint(3);
        return true;
    }
    st.pCmode = st.pDmode = 0;
    st.pCsel = st.pDsel = 0;
    bandPress(x, y);
    m_view.requestPaint(3);
    return false;
}

} // namespace pinloft
