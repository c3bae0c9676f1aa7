/*
 * Looks for a crossing pair among the cards by testing boxes two at a time and stops at the first
 * hit. The page overload feeds it the page's own cards and count.
 */
#include "document/page/crosscheck.h"

#include "document/page/page.h"

namespace pinloft {

namespace {

struct Box {
    qint64 left, top, right, bottom;
};

// A card without a lock value counts as unlocked, and one without a kind still takes part.
bool takesPart(const ItemRecord &item)
{
    return !item.locked.value_or(false) && item.kind.value_or(QString()) != u"del";
}

Box boxOf(const ItemRecord &item)
{
    const qint64 x = item.x.value_or(0);
    const qint64 y = item.y.value_or(0);
    return {x, y, x + item.w.value_or(0), y + item.h.value_or(0)};
}

} // namespace

bool ItemCrossChk2(qint64 l1, qint64 t1, qint64 r1, qint64 b1, qint64 l2, qint64 t2, qint64 r2, qint64 b2)
{
    // Strict comparisons let neighbours share an edge: spans 0 to 10 and 10 to 20 do not overlap.
    if (!(l2 < r1 && t2 < b1 && l1 < r2 && t1 < b2))
        return false;
    // With a first box of 0,0 to 10,10, a second of -5,-5 to 15,15 has no edge within it and gives
    // false; swapped, they give true.
    const bool verticalEdgeWithin = (l1 <= l2 && l2 <= r1) || (l1 <= r2 && r2 <= r1);
    const bool horizontalEdgeWithin = (t1 <= t2 && t2 <= b1) || (t1 <= b2 && b2 <= b1);
    return verticalEdgeWithin && horizontalEdgeWithin;
}

bool ItemCrossChk(const ItemRecords &items, qint64 count)
{
    const qint64 last = qMin<qint64>(count, items.size() - 1);
    for (qint64 i = 1; i <= last; ++i) {
        if (!takesPart(items[i]))
            continue;
        const Box a = boxOf(items[i]);
        // Starting after i tests each pair once, with the lower number first, which matters
        // because swapping the boxes can change the answer.
        for (qint64 j = i + 1; j <= last; ++j) {
            if (!takesPart(items[j]))
                continue;
            const Box b = boxOf(items[j]);
            if (ItemCrossChk2(a.left, a.top, a.right, a.bottom, b.left, b.top, b.right, b.bottom))
                return true;
        }
    }
    return false;
}

bool ItemCrossChk(const Page &page)
{
    return ItemCrossChk(page.pCItem, page.pCIcnt);
}

} // namespace pinloft
