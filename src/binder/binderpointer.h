#pragma once
// The pointer on a binder's grid: which entry a press hits and selects, whether the pointer
// rests on a selected entry (which arms a drag), and which entry a drag is released on. The
// tests take grid coordinates; they walk the display order and skip deleted entries.
#include "binder/binderentry.h"

#include <QString>

#include <array>

namespace pinloft {

enum class BinderCursor { Arrow, OpenHand, ClosedHand };

// The mouse state of a binder pane.
struct BinderPointer {
    bool pCidxFlg = false;   // the last hit-tested press hit an entry
    qint64 pCidxNew = 0;     // the display position that press selected
    qint64 pCkind = 0;       // 1: the pointer rests on a selected entry
    bool pObjMove = false;   // the same; a press then keeps the selection and starts a drag
    std::array<qint64, 4> pCodC{}; // canvas points: the press (0, 1) and the latest drag point (2, 3)
    qint64 pRSx = 0;         // the drag outline in grid coordinates
    qint64 pRSy = 0;
    qint64 pRSw = 0;
    qint64 pRSh = 0;
    bool pRSflg = false;     // the outline may be drawn
    QString pDrawKind;       // "ItemMove" while an outline is to be drawn
    BinderCursor cursor = BinderCursor::Arrow;
};

// The press test, box edges included: selects the hit live entry alone (pCidx = its position)
// and clears the others; true on a hit. While the pointer rests on a selected entry it
// answers true at once and changes nothing.
bool ItemNoGet(BinderModel &model, BinderPointer &pointer, qint64 x, qint64 y);
// The hover test, box edges excluded, selected live entries only: true and the drag armed
// (open hand, pCidx = its position) at the first match; nothing changes otherwise.
bool MouseMoveItem(BinderModel &model, BinderPointer &pointer, qint64 x, qint64 y);
// The drop test, box edges excluded: the display position of the live entry under the point,
// 0 for none.
qint64 ItemInclude(const BinderModel &model, qint64 x, qint64 y);
// Clears the selection of every live entry.
void ItemUnSelect(BinderModel &model);

// The drop: the entry at display position p takes position n; the entries between move one
// place towards p.
void gMoveInOrder(QList<qint64> &order, qint64 p, qint64 n);

} // namespace pinloft
