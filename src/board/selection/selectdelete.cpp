// The Delete key on a selection of several objects: every selected live object of a class that
// has a selection becomes "del", all in one undo step.
#include "board/selection/boardselection.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "board/undo/boardrecorder.h"

#include "document/page/page.h"

namespace pinloft {

namespace {

UndoRecord deleteRecord(const QString &kind, qint64 n, const std::optional<QString> &before)
{
    UndoRecord r;
    r.set(QStringLiteral("kind"), kind);
    r.set(QStringLiteral("no"), n);
    r.set(QStringLiteral("key"), QStringLiteral("del"));
    r.set(QStringLiteral("before"), before.value_or(QString()));
    r.set(QStringLiteral("after"), QStringLiteral("del"));
    return r;
}

} // namespace

void BoardSelection::ObjectDeleteSelect()
{
    const BoardState &st = BoardPart::st;
    UndoStep step;
    QList<qint64> items, figures;
    const QString del = QStringLiteral("del");
    if (st.pCmode > 0) {
        // The text being typed is kept, whether or not its card goes with the selection.
        m_acts.commitEditor();
        m_acts.hideEditor();
        for (qint64 n = 1; n <= page().pCIcnt && n < page().pCItem.size(); ++n) {
            const ItemRecord &item = page().pCItem[n];
            if (item.kind.value_or(QString()) == del || !item.selected.value_or(false))
                continue;
            step.append(deleteRecord(QStringLiteral("item"), n, item.kind));
            items.append(n);
        }
    }
    if (st.pDmode > 0) {
        for (qint64 n = 1; n <= page().pDIcnt && n < page().pDItem.size(); ++n) {
            const FigureRecord &figure = page().pDItem[n];
            if (figure.kind.value_or(QString()) == del || !figure.selected.value_or(false))
                continue;
            step.append(deleteRecord(QStringLiteral("fig"), n, figure.kind));
            figures.append(n);
        }
    }
    // Objects go only when undo can bring them back.
    if (step.isEmpty() || !m_recorder.recordOrRefuse(step))
        return;
    for (const qint64 n : items)
        page().pCItem[n].kind = del;
    for (const qint64 n : figures)
        page().pDItem[n].kind = del;
    m_view.requestPaint(1);
    m_acts.markChanged();
}

} // namespace pinloft
