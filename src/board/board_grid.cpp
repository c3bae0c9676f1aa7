// The snapping grid: coordinates onto the lines the grid use allows, and the selected objects
// aligned to it as one undo step.
#include "board/board.h"

#include "board/boardprefs.h"
#include "document/undojournal.h"

#include <algorithm>

namespace pinloft {

namespace {

// Division rounding toward minus infinity, so that negative coordinates snap by the same rule
// as positive ones.
qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    // C++ division cuts toward zero, so with a remainder and unlike signs the quotient is one too
    // high: -7 / 5 gives -1 and becomes -2, while -10 / 5 stays -2.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Lines count from 0 at the origin. An odd negative index leaves the remainder -1, so the test is
// against 0.
bool evenLine(qint64 v, qint64 pitch)
{
    return floorDiv(v, pitch) % 2 == 0;
}

// A record without a kind counts as live.
bool isLive(const std::optional<QString> &kind)
{
    return kind.value_or(QString()) != QLatin1String("del");
}

} // namespace

// Takes the nearest allowed line at or below c and the nearest above it, then the closer of the
// two. With pitch 10 and c 13, any line gives 10, even lines (0 and 20) give 20, and odd lines (10
// and 30) give 10.
qint64 gridSnap(qint64 c, qint64 pitch, qint64 mode)
{
    // This also keeps a zero pitch away from the divisions below.
    if (pitch < 1)
        return c;
    qint64 lower = floorDiv(c, pitch) * pitch;
    qint64 upper = lower + pitch;
    if (mode == GridEven || mode == GridOdd) {
        const bool wantEven = mode == GridEven;
        // Neighbouring lines differ in parity, so exactly one of the two candidates moves, and
        // they end up two pitches apart.
        if (evenLine(lower, pitch) != wantEven)
            lower -= pitch;
        if (evenLine(upper, pitch) != wantEven)
            upper += pitch;
    }
    // A tie goes to the upper line: with pitch 10 and any line allowed, 15 becomes 20 and -15
    // becomes -10.
    return (upper - c) <= (c - lower) ? upper : lower;
}

qint64 itemGridMode(qint64 gridUse)
{
    return gridUse == 0 ? GridEven : gridUse == 1 ? GridOdd : GridAny;
}

// The parities are the reverse of those for items, so under grid use 0 or 1 items and figures snap
// to alternate lines.
qint64 figureGridMode(qint64 gridUse)
{
    return gridUse == 0 ? GridOdd : gridUse == 1 ? GridEven : GridAny;
}

qint64 Board::ObjectGridOnX(qint64 x, qint64 mode) const
{
    return gridSnap(x, pref(docpref::GridPitchX), mode);
}

qint64 Board::ObjectGridOnY(qint64 y, qint64 mode) const
{
    return gridSnap(y, pref(docpref::GridPitchY), mode);
}

void Board::ItemGridOnSelect(qint64 mode, qint64 &left, qint64 &top, qint64 &right, qint64 &bottom)
{
    // The extents start from the stored limits and can only widen as objects are added.
    left = pref(docpref::MinX);
    top = pref(docpref::MinY);
    right = pref(docpref::MaxX);
    bottom = pref(docpref::MaxY);
    // Records count from 1, so slot 0 is passed over.
    for (qint64 n = 1; n <= page.pCIcnt && n < page.pCItem.size(); ++n) {
        ItemRecord &item = page.pCItem[n];
        if (!isLive(item.kind) || !item.selected.value_or(false))
            continue;
        const qint64 x = ObjectGridOnX(item.x.value_or(0), mode);
        const qint64 y = ObjectGridOnY(item.y.value_or(0), mode);
        // The undo record is built while the item still holds its old position.
        pUndo.append(itemMoveRecord(n, item, x, y));
        item.x = x;
        item.y = y;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + item.w.value_or(0));
        bottom = std::max(bottom, y + item.h.value_or(0));
    }
}

void Board::FigureGridOnSelect(qint64 mode, qint64 &left, qint64 &top, qint64 &right, qint64 &bottom)
{
    left = pref(docpref::MinX);
    top = pref(docpref::MinY);
    right = pref(docpref::MaxX);
    bottom = pref(docpref::MaxY);
    for (qint64 n = 1; n <= page.pDIcnt && n < page.pDItem.size(); ++n) {
        FigureRecord &figure = page.pDItem[n];
        if (!isLive(figure.kind) || !figure.selected.value_or(false))
            continue;
        // Both end points snap on their own, so a figure's size can change: with pitch 10 and any
        // line allowed, 12 to 26 becomes 10 to 30.
        const qint64 x1 = ObjectGridOnX(figure.x1.value_or(0), mode);
        const qint64 y1 = ObjectGridOnY(figure.y1.value_or(0), mode);
        const qint64 x2 = ObjectGridOnX(figure.x2.value_or(0), mode);
        const qint64 y2 = ObjectGridOnY(figure.y2.value_or(0), mode);
        pUndo.append(figureMoveRecord(n, figure, x1, y1, x2, y2));
        figure.x1 = x1;
        figure.y1 = y1;
        figure.x2 = x2;
        figure.y2 = y2;
        // The end points may stand in either order, hence the inner min and max.
        left = std::min(left, std::min(x1, x2));
        top = std::min(top, std::min(y1, y2));
        right = std::max(right, std::max(x1, x2));
        bottom = std::max(bottom, std::max(y1, y2));
    }
}

void Board::ItemGridOn()
{
    pUndo.clear();
    if (st.pCmode == 0 || page.pCIcnt < 1)
        return;
    const qint64 mode = itemGridMode(pref(docpref::GridUse));
    qint64 left = 0, top = 0, right = 0, bottom = 0;
    // A lone selected item is reached by its index, and its own bounds are the extents. Any other
    // selection, including one mixed with figures, goes through the records' selected flags.
    if (st.pCmode == 1 && st.pDmode == 0 && st.pCsel >= 1 && st.pCsel < page.pCItem.size()) {
        ItemRecord &item = page.pCItem[st.pCsel];
        const qint64 x = ObjectGridOnX(item.x.value_or(0), mode);
        const qint64 y = ObjectGridOnY(item.y.value_or(0), mode);
        pUndo.append(itemMoveRecord(st.pCsel, item, x, y));
        item.x = x;
        item.y = y;
        left = x;
        top = y;
        right = x + item.w.value_or(0);
        bottom = y + item.h.value_or(0);
    } else {
        ItemGridOnSelect(mode, left, top, right, bottom);
    }
    // The new positions are already in the records here. The collected moves then go to the
    // journal in one call, and the list is emptied for the next operation.
    RemakePageSize(left, top, right, bottom);
    UndoPut(page, pUndo);
    pUndo.clear();
    m_view.requestPaint(1);
    wChanged(true);
}

void Board::FigureGridOn()
{
    pUndo.clear();
    if (st.pDmode == 0 || page.pDIcnt < 1)
        return;
    const qint64 mode = figureGridMode(pref(docpref::GridUse));
    qint64 left = 0, top = 0, right = 0, bottom = 0;
    // The short way needs exactly one figure and no items selected; otherwise the loop snaps the
    // selected figures and leaves items alone.
    if (st.pCmode == 0 && st.pDmode == 1 && st.pDsel >= 1 && st.pDsel < page.pDItem.size()) {
        FigureRecord &figure = page.pDItem[st.pDsel];
        const qint64 x1 = ObjectGridOnX(figure.x1.value_or(0), mode);
        const qint64 y1 = ObjectGridOnY(figure.y1.value_or(0), mode);
        const qint64 x2 = ObjectGridOnX(figure.x2.value_or(0), mode);
        const qint64 y2 = ObjectGridOnY(figure.y2.value_or(0), mode);
        pUndo.append(figureMoveRecord(st.pDsel, figure, x1, y1, x2, y2));
        figure.x1 = x1;
        figure.y1 = y1;
        figure.x2 = x2;
        figure.y2 = y2;
        left = x1;
        top = y1;
        right = x2;
        bottom = y2;
    } else {
        FigureGridOnSelect(mode, left, top, right, bottom);
    }
    RemakePageSize(left, top, right, bottom);
    UndoPut(page, pUndo);
    pUndo.clear();
    m_view.requestPaint(1);
    wChanged(true);
}

} // namespace pinloft
