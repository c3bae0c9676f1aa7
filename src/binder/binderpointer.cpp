/*
 * Hit tests on the grid and the reordering that follows a drop. Positions run from 1 to pCIcnt,
 * which leaves 0 free to mean no entry. MouseMoveItem sets pCkind over a selected entry, and
 * ItemNoGet then returns before it touches the selection. A position from ItemInclude can serve as
 * the target of gMoveInOrder, which ignores the 0 of a miss.
 */
#include "binder/binderpointer.h"

namespace pinloft {

namespace {

bool insideIncluded(const BinderEntry &e, qint64 x, qint64 y)
{
    return e.x <= x && x <= e.x + e.w && e.y <= y && y <= e.y + e.h;
}

// With x = 10 and w = 20, only 11 to 29 count here, while insideIncluded also takes 10 and 30.
bool insideExcluded(const BinderEntry &e, qint64 x, qint64 y)
{
    return e.x < x && x < e.x + e.w && e.y < y && y < e.y + e.h;
}

} // namespace

bool ItemNoGet(BinderModel &model, BinderPointer &pointer, qint64 x, qint64 y)
{
    if (pointer.pCkind != 0)
        return true;
    // Reset before the walk, so a press that hits nothing leaves 0 here and no live entry
    // selected.
    model.pCidx = 0;
    bool hit = false;
    for (qint64 i = 1; i <= model.pCIcnt; ++i) {
        BinderEntry &e = model.at(i);
        if (!e.live())
            continue;
        e.selected = false;
        if (insideIncluded(e, x, y)) {
            model.pCidx = i;
            e.selected = true;
            hit = true;
        }
    }
    return hit;
}

bool MouseMoveItem(BinderModel &model, BinderPointer &pointer, qint64 x, qint64 y)
{
    for (qint64 i = 1; i <= model.pCIcnt; ++i) {
        const BinderEntry &e = model.at(i);
        if (!e.live() || !e.selected || !insideExcluded(e, x, y))
            continue;
        pointer.cursor = BinderCursor::OpenHand;
        pointer.pObjMove = true;
        pointer.pCkind = 1;
        model.pCidx = i;
        return true;
    }
    return false;
}

qint64 ItemInclude(const BinderModel &model, qint64 x, qint64 y)
{
    for (qint64 i = 1; i <= model.pCIcnt; ++i) {
        const BinderEntry &e = model.at(i);
        if (e.live() && insideExcluded(e, x, y))
            return i;
    }
    return 0;
}

void ItemUnSelect(BinderModel &model)
{
    for (qint64 i = 1; i <= model.pCIcnt; ++i) {
        BinderEntry &e = model.at(i);
        if (e.live())
            e.selected = false;
    }
}

void gMoveInOrder(QList<qint64> &order, qint64 p, qint64 n)
{
    if (p < 1 || n < 1 || p >= order.size() || n >= order.size())
        return;
    // The shift runs from p towards n, reading each slot before overwriting it. With A B C D at 1
    // to 4, p = 4 and n = 2 give A D B C; p equal to n changes nothing.
    const qint64 moved = order[p];
    if (n < p) {
        for (qint64 i = p; i > n; --i)
            order[i] = order[i - 1];
    } else {
        for (qint64 i = p; i < n; ++i)
            order[i] = order[i + 1];
    }
    order[n] = moved;
}

} // namespace pinloft
