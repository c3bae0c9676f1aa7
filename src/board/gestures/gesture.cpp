// What every gesture is given: the settings, the pointer, the outline request and the commit.
#include "board/gestures/gesture.h"

#include "board/boardview.h"
#include "document/page/page.h"
#include "document/undo/undojournal.h"

namespace pinloft {

// Shared helpers for a gesture's drag and its commit. While dragging, requestOutline leaves the
// outline's kind in the shared drag state and asks for a paint. For the commit, cover widens the
// growth rectangle, the two record builders describe changes, and finishCommit uses both. The
// methods are const yet alter state and records, which are held by reference.
qint64 GestureParts::pref(int index) const
{
    return board.page.pPref[size_t(index)];
}

void GestureParts::setPointer(PointerShape shape) const
{
    if (state.shape == shape)
        return;
    state.shape = shape;
    board.view.setPointerShape(shape);
}

void GestureParts::requestOutline(const std::array<qint64, 4> &points, bool armed, const char *kind) const
{
    // Only 0 in both end coordinates means no point yet; an end at (0, 35) is still drawn.
    if ((points[2] == 0 && points[3] == 0) || !armed)
        return;
    state.drag.pDrawKind = QString::fromLatin1(kind);
    board.view.requestPaint(4);
}

void GestureParts::finishCommit(const GrowthRect &growth, bool changed) const
{
    // growSheet receives the same records, so it must run before they are put and cleared.
    if (!growth.empty())
        board.acts.growSheet(growth.left, growth.top, growth.right, growth.bottom, records);
    // Read before the clear below, which would hide that anything was recorded.
    changed = changed || !records.isEmpty();
    UndoPut(board.page, records);
    records.clear();
    state.drag.pDrawKind.clear();
    board.view.requestPaint(1);
    if (changed)
        board.acts.markChanged();
}

UndoRecord itemDragRecord(qint64 no, const char *key, qint64 beforeX, qint64 beforeY, qint64 afterX, qint64 afterY)
{
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), no)
        .set(QStringLiteral("key"), QString::fromLatin1(key))
        .set(QStringLiteral("beforeX"), beforeX)
        .set(QStringLiteral("beforeY"), beforeY)
        .set(QStringLiteral("afterX"), afterX)
        .set(QStringLiteral("afterY"), afterY);
    return r;
}

UndoRecord figureDragRecord(qint64 no, const char *key, const FigureRecord &f, const BoardDragState &d)
{
    UndoRecord r;
    // For figures pRSw and pRSh hold the second end point, not a size.
    r.set(QStringLiteral("kind"), QStringLiteral("fig"))
        .set(QStringLiteral("no"), no)
        .set(QStringLiteral("key"), QString::fromLatin1(key))
        .set(QStringLiteral("beforeX1"), f.x1.value_or(0))
        .set(QStringLiteral("beforeY1"), f.y1.value_or(0))
        .set(QStringLiteral("beforeX2"), f.x2.value_or(0))
        .set(QStringLiteral("beforeY2"), f.y2.value_or(0))
        .set(QStringLiteral("afterX1"), d.pRSx)
        .set(QStringLiteral("afterY1"), d.pRSy)
        .set(QStringLiteral("afterX2"), d.pRSw)
        .set(QStringLiteral("afterY2"), d.pRSh);
    return r;
}

void cover(GrowthRect &g, qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    // An empty g covering corners (50, 20) and (10, 80) becomes 10, 20, 50, 80.
    g.left = qMin(g.left, qMin(left, right));
    g.top = qMin(g.top, qMin(top, bottom));
    g.right = qMax(g.right, qMax(left, right));
    g.bottom = qMax(g.bottom, qMax(top, bottom));
}

} // namespace pinloft
