// The snapping grid: coordinates onto the lines the grid use allows, and the selected objects
// aligned to it as one undo step.
#include "board/sheet/boardsheet.h"

#include "board/boardcontext.h"
#include "board/boardselect.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "document/page/page.h"

#include "common/docprefs.h"
#include "document/undo/undojournal.h"

#include <algorithm>

namespace pinloft {

namespace {

// Division rounding toward minus infinity, so that negative coordinates snap by the same rule
// as positive ones.
qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division truncates toward zero: -7 / 5 gives -1 with remainder -2, and as the signs
    // differ the result is lowered to -2. The divisor must not be 0.
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

bool evenLine(qint64 v, qint64 pitch)
{
    // v is a multiple of pitch here, so the quotient is the line's index counted from coordinate
    // 0. An odd negative index leaves remainder -1, which the test against 0 still takes as odd.
    return floorDiv(v, pitch) % 2 == 0;
}

bool isLive(const std::optional<QString> &kind)
{
    return kind.value_or(QString()) != QLatin1String("del");
}

} // namespace

// Takes the nearest allowed line on either side of c. With pitch 10, c = 23 lies between 20 (index
// 2) and 30 (index 3): GridEven compares 20 with 40 and gives 20, GridOdd compares 10 with 30 and
// gives 30.
qint64 gridSnap(qint64 c, qint64 pitch, qint64 mode)
{
    // Without a usable pitch the coordinate stays as it is; this also keeps a zero pitch out of
    // the divisions below.
    if (pitch < 1)
        return c;
    qint64 lower = floorDiv(c, pitch) * pitch;
    qint64 upper = lower + pitch;
    // Neighbouring lines differ in parity, so exactly one of the two candidates moves outward and
    // they end up two pitches apart.
    if (mode == GridEven || mode == GridOdd) {
        const bool wantEven = mode == GridEven;
        if (evenLine(lower, pitch) != wantEven)
            lower -= pitch;
        if (evenLine(upper, pitch) != wantEven)
            upper += pitch;
    }
    // A tie goes to the upper line: with pitch 10 and any line allowed, 25 becomes 30 and -25
    // becomes -20.
    return (upper - c) <= (c - lower) ? upper : lower;
}

qint64 itemGridMode(qint64 gridUse)
{
    return gridUse == 0 ? GridEven : gridUse == 1 ? GridOdd : GridAny;
}

// The parities are swapped against itemGridMode, so under grid use 0 or 1 items and figures snap
// to alternate lines. Any other value lets both use every line.
qint64 figureGridMode(qint64 gridUse)
{
    return gridUse == 0 ? GridOdd : gridUse == 1 ? GridEven : GridAny;
}

qint64 BoardSheet::ObjectGridOnX(qint64 x, qint64 mode) const
{
    return gridSnap(x, pref(docpref::GridPitchX), mode);
}

qint64 BoardSheet::ObjectGridOnY(qint64 y, qint64 mode) const
{
    return gridSnap(y, pref(docpref::GridPitchY), mode);
}

namespace {

// An object's edges after snapping: left, top, right, bottom.
struct Edges {
    // For a figure these are its end points as stored, so left may exceed right and top may exceed
    // bottom.
    qint64 left = 0, top = 0, right = 0, bottom = 0;
};

// Snaps item n onto the grid, with its "move" record.
Edges snapItem(Page &page, const BoardSheet &b, UndoStep &step, qint64 n, qint64 mode)
{
    ItemRecord &item = page.pCItem[n];
    const qint64 x = b.ObjectGridOnX(item.x.value_or(0), mode);
    const qint64 y = b.ObjectGridOnY(item.y.value_or(0), mode);
    // The record is made while the item still holds its old position; the new one is passed beside
    // it.
    step.append(itemMoveRecord(n, item, x, y));
    item.x = x;
    item.y = y;
    // Only the top-left corner is snapped. The size is kept, so the right and bottom edges may lie
    // off the grid.
    return {x, y, x + item.w.value_or(0), y + item.h.value_or(0)};
}

// Snaps both end points of figure n, each by itself, with its "move" record; the edges keep the
// end points' order (x1, y1, x2, y2).
Edges snapFigure(Page &page, const BoardSheet &b, UndoStep &step, qint64 n, qint64 mode)
{
    FigureRecord &figure = page.pDItem[n];
    // As the ends snap separately, a figure can change size: with pitch 10 and any line allowed,
    // ends at 4 and 16 go to 0 and 20, and a width of 12 becomes 20.
    const qint64 x1 = b.ObjectGridOnX(figure.x1.value_or(0), mode);
    const qint64 y1 = b.ObjectGridOnY(figure.y1.value_or(0), mode);
    const qint64 x2 = b.ObjectGridOnX(figure.x2.value_or(0), mode);
    const qint64 y2 = b.ObjectGridOnY(figure.y2.value_or(0), mode);
    step.append(figureMoveRecord(n, figure, x1, y1, x2, y2));
    figure.x1 = x1;
    figure.y1 = y1;
    figure.x2 = x2;
    figure.y2 = y2;
    return {x1, y1, x2, y2};
}

// The sheet's bounds, widened over what is snapped.
void startAtSheet(const Page &page, qint64 &left, qint64 &top, qint64 &right, qint64 &bottom)
{
    left = page.pPref[docpref::MinX];
    top = page.pPref[docpref::MinY];
    right = page.pPref[docpref::MaxX];
    bottom = page.pPref[docpref::MaxY];
}

void widen(qint64 &left, qint64 &top, qint64 &right, qint64 &bottom, const Edges &e)
{
    // Both edges are compared on each side because a figure's end points come in either order. The
    // bounds can only grow.
    left = std::min({left, e.left, e.right});
    top = std::min({top, e.top, e.bottom});
    right = std::max({right, e.left, e.right});
    bottom = std::max({bottom, e.top, e.bottom});
}

} // namespace

void BoardSheet::ItemGridOnSelect(qint64 mode, UndoStep &step, qint64 &left, qint64 &top, qint64 &right, qint64 &bottom)
{
    // The caller's bounds are overwritten, not added to; with nothing selected they come back as
    // the sheet's own.
    startAtSheet(m_page, left, top, right, bottom);
    for (qint64 n = 1; n <= m_page.pCIcnt && n < m_page.pCItem.size(); ++n) {
        const ItemRecord &item = m_page.pCItem[n];
        if (isLive(item.kind) && item.selected.value_or(false))
            widen(left, top, right, bottom, snapItem(m_page, *this, step, n, mode));
    }
}

void BoardSheet::FigureGridOnSelect(qint64 mode, UndoStep &step, qint64 &left, qint64 &top, qint64 &right, qint64 &bottom)
{
    startAtSheet(m_page, left, top, right, bottom);
    for (qint64 n = 1; n <= m_page.pDIcnt && n < m_page.pDItem.size(); ++n) {
        const FigureRecord &figure = m_page.pDItem[n];
        if (isLive(figure.kind) && figure.selected.value_or(false))
            widen(left, top, right, bottom, snapFigure(m_page, *this, step, n, mode));
    }
}

void BoardSheet::ItemGridOn()
{
    if (m_state.pCmode == 0 || m_page.pCIcnt < 1)
        return;
    const qint64 mode = itemGridMode(pref(docpref::GridUse));
    UndoStep step;
    Edges e;
    // A single selected item is snapped directly by its number, and the bounds are then just its
    // own edges. Otherwise, as with figures selected too, the walk over all items starts from the
    // sheet's bounds.
    if (m_state.pCmode == 1 && m_state.pDmode == 0 && m_state.pCsel >= 1 && m_state.pCsel < m_page.pCItem.size())
        e = snapItem(m_page, *this, step, m_state.pCsel, mode);
    else
        ItemGridOnSelect(mode, step, e.left, e.top, e.right, e.bottom);
    commitAlignment(step, e.left, e.top, e.right, e.bottom);
}

void BoardSheet::FigureGridOn()
{
    if (m_state.pDmode == 0 || m_page.pDIcnt < 1)
        return;
    // Selected items are left alone here, and those figures that are snapped use the figure
    // parity.
    const qint64 mode = figureGridMode(pref(docpref::GridUse));
    UndoStep step;
    Edges e;
    if (m_state.pCmode == 0 && m_state.pDmode == 1 && m_state.pDsel >= 1 && m_state.pDsel < m_page.pDItem.size())
        e = snapFigure(m_page, *this, step, m_state.pDsel, mode);
    else
        FigureGridOnSelect(mode, step, e.left, e.top, e.right, e.bottom);
    commitAlignment(step, e.left, e.top, e.right, e.bottom);
}

void BoardSheet::commitAlignment(UndoStep &step, qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    // Comes before UndoPut, so that a "size" record from the sheet's growth lands in the same step
    // as the moves and is undone with them.
    RemakePageSize(left, top, right, bottom, step);
    UndoPut(m_page, step);
    m_view.requestPaint(1);
    m_acts.markChanged();
}

} // namespace pinloft
