// The selection state: clearing and selecting the items and figures of a board, and the
// menu's select-all commands.
#include "board/selection/boardselection.h"
#include "board/boardstate.h"
#include "board/boardview.h"

#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"
#include "document/page/page.h"

namespace pinloft {

namespace {

bool isLiveKind(const std::optional<QString> &kind)
{
    return kind.value_or(QString()) != QLatin1String("del");
}

// 0, 1 or 2 for a count of none, one or several.
qint64 selectionClass(qint64 count)
{
    return count > 1 ? 2 : count;
}

} // namespace

const SelectedCard &BoardSelection::firstSelectedCard() const
{
    return m_selectedCard.of(page().pCItem, page().pCIcnt);
}

// Only records whose selection changes are handed out for writing: the record lists note
// each one, and readers of the changes (the saved preview, the board's faces) would otherwise
// take a click on the board for a change of every record.
void BoardSelection::ItemUnSelect()
{
    for (qint64 n = 1; n <= page().pCIcnt && n < page().pCItem.size(); ++n) {
        const ItemRecord &item = page().pCItem.at(n);
        if (isLiveKind(item.kind) && item.selected != false)
            page().pCItem[n].selected = false;
    }
}

void BoardSelection::FigureUnSelect()
{
    for (qint64 n = 1; n <= page().pDIcnt && n < page().pDItem.size(); ++n) {
        const FigureRecord &figure = page().pDItem.at(n);
        if (isLiveKind(figure.kind) && figure.selected != false)
            page().pDItem[n].selected = false;
    }
}

qint64 BoardSelection::ItemSelectAll(qint64 &only)
{
    const DrawDoc doc = drawDocOf(page(), KeptDrawing::Used);
    qint64 count = 0;
    only = 0;
    for (qint64 n = 1; n <= page().pCIcnt && n < page().pCItem.size(); ++n) {
        ItemRecord &item = page().pCItem[n];
        if (!DrawCanvasGroup(doc, false, n) || !isLiveKind(item.kind) || item.locked.value_or(false))
            continue;
        item.selected = true;
        ++count;
        only = n;
    }
    if (count != 1)
        only = 0;
    return selectionClass(count);
}

qint64 BoardSelection::FigureSelectAll(qint64 &only)
{
    const DrawDoc doc = drawDocOf(page(), KeptDrawing::Used);
    qint64 count = 0;
    only = 0;
    for (qint64 n = 1; n <= page().pDIcnt && n < page().pDItem.size(); ++n) {
        FigureRecord &figure = page().pDItem[n];
        if (!DrawCanvasGroup(doc, true, n) || !isLiveKind(figure.kind))
            continue;
        figure.selected = true;
        ++count;
        only = n;
    }
    if (count != 1)
        only = 0;
    return selectionClass(count);
}

void BoardSelection::DocSelectObj()
{
    qint64 item = 0, figure = 0;
    const qint64 items = ItemSelectAll(item);
    const qint64 figures = FigureSelectAll(figure);
    if (items == 0 && figures == 0)
        return;
    st.pCmode = items;
    st.pDmode = figures;
    st.pCsel = item;
    st.pDsel = figure;
    m_view.requestPaint(3);
}

void BoardSelection::DocSelectItem()
{
    qint64 item = 0;
    const qint64 items = ItemSelectAll(item);
    if (items == 0)
        return;
    st.pCmode = items;
    st.pDmode = 0;
    st.pCsel = item;
    st.pDsel = 0;
    FigureUnSelect();
    m_view.requestPaint(3);
}

void BoardSelection::DocSelectFig()
{
    qint64 figure = 0;
    const qint64 figures = FigureSelectAll(figure);
    if (figures == 0)
        return;
    st.pCmode = 0;
    st.pDmode = figures;
    st.pCsel = 0;
    st.pDsel = figure;
    ItemUnSelect();
    m_view.requestPaint(3);
}

} // namespace pinloft
