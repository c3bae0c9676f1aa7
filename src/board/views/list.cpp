// The list view: one row per live item and figure, and the rows' selection taken back into
// the objects when the board is shown again.
#include "board/views/boardviews.h"

#include "board/boardstate.h"
#include "board/boardview.h"

#include "board/editor/editortext.h"
#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"
#include "document/page/page.h"

namespace pinloft {

namespace {

// Lists the page's live objects as rows of text cells and writes the rows' selection back into the
// objects. Rows carry the slot number in the page's arrays, and SetSelFromList finds the objects
// again by it, whatever order the rows are in. It then derives the board's selection modes for
// items and figures separately from what ended up selected.
QString number(const std::optional<qint64> &value)
{
    return QString::number(value.value_or(0));
}

bool isLive(const std::optional<QString> &kind)
{
    // A slot without a kind counts as live; only "del" marks a deleted one.
    return kind.value_or(QString()) != QLatin1String("del");
}

// Sets the modes from what ended up selected: 0 none, 1 one (then the current object), 2 several.
void takeModes(qint64 count, qint64 only, qint64 &mode, qint64 &current)
{
    // Three selected give mode 2 and no current object; item 7 alone gives mode 1 and current 7.
    mode = count > 1 ? 2 : count;
    current = count == 1 ? only : 0;
}

} // namespace

QList<BoardViews::ListRow> BoardViews::SetListItem() const
{
    QList<ListRow> rows;
    // Deleted slots are skipped but numbers are not closed up: with slot 2 deleted, the rows are 1
    // and 3.
    for (qint64 n = 1; n <= m_page.pCIcnt && n < m_page.pCItem.size(); ++n) {
        const ItemRecord &item = m_page.pCItem[n];
        if (!isLive(item.kind))
            continue;
        const QString kind = item.kind.value_or(QString());
        // Other kinds leave the text cell empty, so each item row keeps six cells.
        const QString text = kind == QLatin1String("text") ? cardStyledText(item).string() : QString();
        rows.append({n, {QString::number(n), number(item.gno), kind, number(item.x), number(item.y), text},
                     item.selected.value_or(false)});
    }
    return rows;
}

QList<BoardViews::ListRow> BoardViews::SetListFigure() const
{
    QList<ListRow> rows;
    for (qint64 n = 1; n <= m_page.pDIcnt && n < m_page.pDItem.size(); ++n) {
        const FigureRecord &figure = m_page.pDItem[n];
        if (!isLive(figure.kind))
            continue;
        // Five cells, the position being the figure's first point; there is no text column.
        rows.append({n,
                     {QString::number(n), number(figure.gno), figure.kind.value_or(QString()), number(figure.x1),
                      number(figure.y1)},
                     figure.selected.value_or(false)});
    }
    return rows;
}

void BoardViews::SetSelFromList(const ListSelection &items, const ListSelection &figures)
{
    const DrawDoc doc = drawDocOf(m_page, KeptDrawing::Used);
    qint64 count = 0, only = 0;
    // Objects absent from the rows keep their selection and are not counted.
    for (qint64 n : items.rows) {
        // Numbers that no longer name a live object are passed over.
        if (n < 1 || n > m_page.pCIcnt || n >= m_page.pCItem.size() || !isLive(m_page.pCItem[n].kind))
            continue;
        ItemRecord &item = m_page.pCItem[n];
        // A locked item ignores the list and keeps its stored selection, which still counts below.
        if (!item.locked.value_or(false))
            item.selected = DrawCanvasGroup(doc, false, n) && items.selected.contains(n);
        if (item.selected.value_or(false)) {
            ++count;
            only = n;
        }
    }
    takeModes(count, only, m_state.pCmode, m_state.pCsel);

    count = 0;
    only = 0;
    for (qint64 n : figures.rows) {
        if (n < 1 || n > m_page.pDIcnt || n >= m_page.pDItem.size() || !isLive(m_page.pDItem[n].kind))
            continue;
        FigureRecord &figure = m_page.pDItem[n];
        // Both conditions must hold, so being selected in the list is not enough by itself.
        figure.selected = DrawCanvasGroup(doc, true, n) && figures.selected.contains(n);
        if (*figure.selected) {
            ++count;
            only = n;
        }
    }
    takeModes(count, only, m_state.pDmode, m_state.pDsel);
}

} // namespace pinloft
