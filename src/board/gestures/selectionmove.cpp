// Moving the selection with a dragged object: every selected live object moves by the drag's
// displacement, one "move" record each, and the bounds widen over what moved.
#include "board/gestures/selectionmove.h"
#include "board/boardselect.h"
#include "document/page/page.h"

#include <algorithm>

namespace pinloft {

namespace {

// An object without a kind counts as live; only the stored kind "del" excludes it.
bool isLive(const std::optional<QString> &kind)
{
    return kind.value_or(QString()) != QLatin1String("del");
}

// The first four values are updated in place and only ever move outwards, so one set of bounds can
// be carried through cards and figures alike.
void widen(qint64 &left, qint64 &top, qint64 &right, qint64 &bottom, qint64 l, qint64 t, qint64 r, qint64 b)
{
    left = std::min(left, l);
    top = std::min(top, t);
    right = std::max(right, r);
    bottom = std::max(bottom, b);
}

} // namespace

// Reads the "before" position from the card itself, so call it before the card is changed. A
// missing coordinate is recorded as 0.
UndoRecord itemMoveRecord(qint64 n, const ItemRecord &item, qint64 x, qint64 y)
{
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("item"));
    r.set(QStringLiteral("no"), n);
    r.set(QStringLiteral("key"), QStringLiteral("move"));
    r.set(QStringLiteral("beforeX"), item.x.value_or(0));
    r.set(QStringLiteral("beforeY"), item.y.value_or(0));
    r.set(QStringLiteral("afterX"), x);
    r.set(QStringLiteral("afterY"), y);
    return r;
}

// The same for a figure, with both end points, since a figure has no separate size. It too must be
// called before the figure is changed.
UndoRecord figureMoveRecord(qint64 n, const FigureRecord &figure, qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("fig"));
    r.set(QStringLiteral("no"), n);
    r.set(QStringLiteral("key"), QStringLiteral("move"));
    r.set(QStringLiteral("beforeX1"), figure.x1.value_or(0));
    r.set(QStringLiteral("beforeY1"), figure.y1.value_or(0));
    r.set(QStringLiteral("beforeX2"), figure.x2.value_or(0));
    r.set(QStringLiteral("beforeY2"), figure.y2.value_or(0));
    r.set(QStringLiteral("afterX1"), x1);
    r.set(QStringLiteral("afterY1"), y1);
    r.set(QStringLiteral("afterX2"), x2);
    r.set(QStringLiteral("afterY2"), y2);
    return r;
}

void ItemDoneSelect(Page &page, SelectionShift &shift, bool flag, const BoardDragState &drag, UndoStep &records,
                    qint64 &left, qint64 &top, qint64 &right, qint64 &bottom)
{
    // The starting assumption is that a figure was dragged, so the travel comes from the figure
    // points. With flag set, a card was dragged and the outline replaces it.
    qint64 dx = drag.pCodD[2] - drag.pCodD[0];
    qint64 dy = drag.pCodD[3] - drag.pCodD[1];
    if (flag) {
        const bool known = drag.pCdrg >= 1 && drag.pCdrg < page.pCItem.size();
        const ItemRecord dragged = known ? page.pCItem[drag.pCdrg] : ItemRecord{};
        // The difference is taken before the loop, which may move the dragged card as well. Stored
        // x 100 and outline x 125 give 25, so another selected card at 300 goes to 325. Without a
        // valid dragged slot the fallbacks make both differences 0.
        dx = drag.pRSx - dragged.x.value_or(drag.pRSx);
        dy = drag.pRSy - dragged.y.value_or(drag.pRSy);
    }
    // Stored for either flag value. FigureDoneSelect reads it when its own flag is false, so in a
    // card drag it has to run after this function.
    shift.pRSx2 = dx;
    shift.pRSy2 = dy;
    for (qint64 n = 1; n <= page.pCIcnt && n < page.pCItem.size(); ++n) {
        ItemRecord &item = page.pCItem[n];
        // The dragged card gets no special treatment: it moves only if it is selected itself.
        if (!isLive(item.kind) || !item.selected.value_or(false))
            continue;
        const qint64 x = item.x.value_or(0) + dx;
        const qint64 y = item.y.value_or(0) + dy;
        records.append(itemMoveRecord(n, item, x, y));
        item.x = x;
        item.y = y;
        widen(left, top, right, bottom, x, y, x + item.w.value_or(0), y + item.h.value_or(0));
    }
}

void FigureDoneSelect(Page &page, const SelectionShift &shift, bool flag, const BoardDragState &drag,
                      UndoStep &records, qint64 &left, qint64 &top, qint64 &right, qint64 &bottom)
{
    // A dragged figure supplies the displacement through its drag points; otherwise it is the one
    // ItemDoneSelect left in shift.
    const qint64 dx = flag ? drag.pCodD[2] - drag.pCodD[0] : shift.pRSx2;
    const qint64 dy = flag ? drag.pCodD[3] - drag.pCodD[1] : shift.pRSy2;
    for (qint64 n = 1; n <= page.pDIcnt && n < page.pDItem.size(); ++n) {
        FigureRecord &figure = page.pDItem[n];
        if (!isLive(figure.kind) || !figure.selected.value_or(false))
            continue;
        // Both ends get the same displacement, which keeps the figure's length and direction.
        const qint64 x1 = figure.x1.value_or(0) + dx, y1 = figure.y1.value_or(0) + dy;
        const qint64 x2 = figure.x2.value_or(0) + dx, y2 = figure.y2.value_or(0) + dy;
        records.append(figureMoveRecord(n, figure, x1, y1, x2, y2));
        figure.x1 = x1;
        figure.y1 = y1;
        figure.x2 = x2;
        figure.y2 = y2;
        // The end points may lie in either order, so they are sorted first: a line from x 80 to x
        // 20 widens the bounds with left 20 and right 80.
        widen(left, top, right, bottom, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    }
}

} // namespace pinloft
