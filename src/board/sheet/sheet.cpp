// Growing a sheet of unbounded size around its objects: the pane's document extent, the sheet's
// bounds in the document settings and the scroll bars follow, and a growth of the extent is
// recorded as a "size" change in the undo step being built.
#include "board/sheet/boardsheet.h"

#include "board/boardcontext.h"
#include "board/boardselect.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "document/page/page.h"

#include "board/boardshell.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "document/undo/undojournal.h"

#include <algorithm>

namespace pinloft {

// Keeps two sets of numbers in step: the pane's extent in m_sheet and the stored bounds in the
// page's pPref. RemakePageSize grows both around a rectangle and adds its record to the caller's
// step, ObjectResizeSheet widens the stored bounds alone, and RemakePageMin pulls the bounds in to
// the objects and puts an undo step of its own. Undo records take their "before" half from pPref,
// so each is begun before the bounds are overwritten and completed with the new values.
qint64 RemakePageSizeVal(qint64 code, qint64 position)
{
    // Positions 1 to 3 pick a decimal digit counted from the right: for 4321 they give 1, 2 and 3.
    // Position 4 gives all that stands above the hundreds, 4 here but 54 for 54321. Any other
    // position returns the code whole.
    switch (position) {
    case 1:
        return code - (code / 10) * 10;
    case 2:
        return (code - (code / 100) * 100) / 10;
    case 3:
        return (code - (code / 1000) * 1000) / 100;
    case 4:
        return code / 1000;
    default:
        return code;
    }
}

namespace {

// One scroll bar after a growth: it scrolls while the bounds were narrower than the grown
// extent, else it is off and the view goes back to its start.
ScrollAxis grownAxis(qint64 boundsBefore, qint64 extent, qint64 canvas, qint64 scroll)
{
    ScrollAxis axis;
    // With bounds of 1000, an extent of 1200, a canvas of 800 and a scroll of 500, the maximum is
    // 400, the knob two thirds, and the scroll is cut back to 400.
    if (boundsBefore < extent) {
        axis.enabled = true;
        // A canvas larger than the extent leaves nothing to scroll, never a negative range.
        axis.maximum = std::max<qint64>(0, extent - canvas);
        axis.knob = extent > 0 ? double(canvas) / double(extent) : 1.0;
        axis.scroll = std::clamp<qint64>(scroll, 0, axis.maximum);
    }
    return axis;
}

// Holds the "before" half of a size record, read from the stored bounds; call it before they
// change.
UndoRecord sizeRecord(const Page &page)
{
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("size"));
    r.set(QStringLiteral("beforeWidth"), page.pPref[docpref::SheetWidth]);
    r.set(QStringLiteral("beforeHeight"), page.pPref[docpref::SheetHeight]);
    r.set(QStringLiteral("beforeXmax"), page.pPref[docpref::MaxX]);
    r.set(QStringLiteral("beforeYmax"), page.pPref[docpref::MaxY]);
    r.set(QStringLiteral("beforeXmin"), page.pPref[docpref::MinX]);
    r.set(QStringLiteral("beforeYmin"), page.pPref[docpref::MinY]);
    return r;
}

// The maxima come before the minima here. All six values have the same type, so a swapped pair
// would compile and be recorded wrongly.
void setSizeAfter(UndoRecord &r, qint64 width, qint64 height, qint64 maxX, qint64 maxY, qint64 minX, qint64 minY)
{
    r.set(QStringLiteral("afterWidth"), width);
    r.set(QStringLiteral("afterHeight"), height);
    r.set(QStringLiteral("afterXmax"), maxX);
    r.set(QStringLiteral("afterYmax"), maxY);
    r.set(QStringLiteral("afterXmin"), minX);
    r.set(QStringLiteral("afterYmin"), minY);
}

} // namespace

// Takes two opposite corners in any order. Only a sheet of unbounded size grows; the step belongs
// to the caller, who receives the record in it but must still put it into the journal.
void BoardSheet::RemakePageSize(qint64 x1, qint64 y1, qint64 x2, qint64 y2, UndoStep &step)
{
    if (!unbounded())
        return;
    const qint64 left = std::min(x1, x2), right = std::max(x1, x2);
    const qint64 top = std::min(y1, y2), bottom = std::max(y1, y2);
    auto &pref = m_page.pPref;

    bool growLeft = false, growTop = false, growRight = false, growBottom = false;
    qint64 shiftX = 0, shiftY = 0;
    // A shift is negative when the edge moves outwards: an edge at 0 and a new left of -50 give a
    // shiftX of -50. An object that just touches the edge grows nothing.
    if (left < m_sheet.pOSXmin) {
        shiftX = left - m_sheet.pOSXmin;
        m_sheet.pOSXmin = left;
        growLeft = true;
    }
    if (top < m_sheet.pOSYmin) {
        shiftY = top - m_sheet.pOSYmin;
        m_sheet.pOSYmin = top;
        growTop = true;
    }
    if (m_sheet.pOSXmax < right) {
        m_sheet.pOSXmax = right;
        growRight = true;
    }
    if (m_sheet.pOSYmax < bottom) {
        m_sheet.pOSYmax = bottom;
        growBottom = true;
    }

    // The extent already has room, so m_sheet, the scroll bars and the step are left alone.
    if (!growLeft && !growTop && !growRight && !growBottom) {
        // Inside the extent: only the bounds widen, unrecorded.
        if (left < pref[docpref::MinX])
            pref[docpref::MinX] = left;
        if (top < pref[docpref::MinY])
            pref[docpref::MinY] = top;
        if (pref[docpref::MaxX] < right)
            pref[docpref::MaxX] = right;
        if (pref[docpref::MaxY] < bottom)
            pref[docpref::MaxY] = bottom;
        return;
    }

    // Measured after all four edges are settled, since a single rectangle can push out opposite
    // sides at once.
    m_sheet.pOSWidth = m_sheet.pOSXmax - m_sheet.pOSXmin;
    m_sheet.pOSHeight = m_sheet.pOSYmax - m_sheet.pOSYmin;
    const QPoint scroll = m_view.scrollPosition();
    qint64 scrX = scroll.x(), scrY = scroll.y();
    // The view keeps showing the same part of the document.
    if (growLeft) {
        // Scroll counts from the left edge, so moving that edge by -50 turns a scroll of 100 into
        // 150: -50 + 150 is still document position 100.
        m_sheet.pOSXoff = m_sheet.pOSXmin;
        scrX -= shiftX;
    }
    if (growTop) {
        m_sheet.pOSYoff = m_sheet.pOSYmin;
        scrY -= shiftY;
    }
    const QSize canvas = m_view.canvasRect().size();
    // An axis that did not grow stays empty, so setScrollBars can tell it from an axis whose bar
    // is to be switched off.
    std::optional<ScrollAxis> barH, barV;
    // pPref still holds the bounds from before the growth here; grownAxis compares them with the
    // new extent, so this must precede the writes below.
    if (growLeft || growRight)
        barH = grownAxis(pref[docpref::MaxX] - pref[docpref::MinX], m_sheet.pOSWidth, canvas.width(), scrX);
    if (growTop || growBottom)
        barV = grownAxis(pref[docpref::MaxY] - pref[docpref::MinY], m_sheet.pOSHeight, canvas.height(), scrY);

    UndoRecord record = sizeRecord(m_page);
    setSizeAfter(record, m_sheet.pOSWidth, m_sheet.pOSHeight, m_sheet.pOSXmax, m_sheet.pOSYmax, m_sheet.pOSXmin,
                 m_sheet.pOSYmin);
    step.append(record);

    // All four bounds take the extent's edges, including sides that did not grow but were stored
    // narrower, so afterwards bounds and extent agree.
    pref[docpref::SheetWidth] = m_sheet.pOSWidth;
    pref[docpref::SheetHeight] = m_sheet.pOSHeight;
    pref[docpref::MaxX] = m_sheet.pOSXmax;
    pref[docpref::MaxY] = m_sheet.pOSYmax;
    pref[docpref::MinX] = m_sheet.pOSXmin;
    pref[docpref::MinY] = m_sheet.pOSYmin;
    m_view.setScrollBars(barH, barV);
}

// Widens the stored bounds to take in a box and returns whether any side moved. m_sheet, the view
// and the undo journal are not touched, so the caller has to follow up on a true result.
bool BoardSheet::ObjectResizeSheet(qint64 x, qint64 y, qint64 w, qint64 h)
{
    if (!unbounded())
        return false;
    // A negative size is allowed: x = 100 with w = -30 spans 70 to 100.
    const qint64 left = std::min(x, x + w), right = std::max(x, x + w);
    const qint64 top = std::min(y, y + h), bottom = std::max(y, y + h);
    auto &pref = m_page.pPref;
    bool changed = false;
    if (left < pref[docpref::MinX]) {
        pref[docpref::MinX] = left;
        changed = true;
    }
    if (top < pref[docpref::MinY]) {
        pref[docpref::MinY] = top;
        changed = true;
    }
    if (pref[docpref::MaxX] < right) {
        pref[docpref::MaxX] = right;
        changed = true;
    }
    if (pref[docpref::MaxY] < bottom) {
        pref[docpref::MaxY] = bottom;
        changed = true;
    }
    if (changed) {
        pref[docpref::SheetWidth] = pref[docpref::MaxX] - pref[docpref::MinX];
        pref[docpref::SheetHeight] = pref[docpref::MaxY] - pref[docpref::MinY];
    }
    return changed;
}

} // namespace pinloft

namespace pinloft {

// Sides move inwards only, and nothing is recorded or repainted when no side can move.
void BoardSheet::RemakePageMin()
{
    // The box of every object slot, deleted ones included.
    qint64 minX = 999999, minY = 999999, maxX = -999999, maxY = -999999;
    // Without this flag a document with no objects would still pass the shrink test, because the
    // starting values of the box lie inside out.
    bool any = false;
    const auto take = [&](qint64 l, qint64 t, qint64 r, qint64 b) {
        any = true;
        minX = std::min(minX, l);
        minY = std::min(minY, t);
        maxX = std::max(maxX, r);
        maxY = std::max(maxY, b);
    };
    // Slots count from 1, and the loop stops at the object count or the end of the list, whichever
    // comes first.
    for (qint64 n = 1; n <= m_page.pCIcnt && n < m_page.pCItem.size(); ++n) {
        const ItemRecord &item = m_page.pCItem[n];
        // An unset coordinate counts as 0, so such a slot stretches the box to the origin.
        const qint64 x = item.x.value_or(0), y = item.y.value_or(0);
        take(x, y, x + item.w.value_or(0), y + item.h.value_or(0));
    }
    for (qint64 n = 1; n <= m_page.pDIcnt && n < m_page.pDItem.size(); ++n) {
        const FigureRecord &f = m_page.pDItem[n];
        const qint64 x1 = f.x1.value_or(0), y1 = f.y1.value_or(0), x2 = f.x2.value_or(0), y2 = f.y2.value_or(0);
        // A figure's end points may lie in either order, so they are sorted before they widen the
        // box.
        take(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    }
    auto &pref = m_page.pPref;
    // A document without objects has no content to shrink to: its sheet stays as it is.
    const bool shrinks = any
                         && (pref[docpref::MinX] < minX || pref[docpref::MinY] < minY || maxX < pref[docpref::MaxX]
                             || maxY < pref[docpref::MaxY]);
    if (!shrinks) {
        gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("最小化の必要はありません。"),
                     QStringLiteral("書類は最小サイズです。"));
        return;
    }
    // Taken before the bounds move, as it reads its values from them.
    UndoRecord record = sizeRecord(m_page);
    // An object beyond the bounds does not widen them: bounds of 0 to 1000 around a box of 40 to
    // 1200 become 40 to 1000, a width of 960.
    if (pref[docpref::MinX] < minX)
        pref[docpref::MinX] = minX;
    if (pref[docpref::MinY] < minY)
        pref[docpref::MinY] = minY;
    if (maxX < pref[docpref::MaxX])
        pref[docpref::MaxX] = maxX;
    if (maxY < pref[docpref::MaxY])
        pref[docpref::MaxY] = maxY;
    pref[docpref::SheetWidth] = pref[docpref::MaxX] - pref[docpref::MinX];
    pref[docpref::SheetHeight] = pref[docpref::MaxY] - pref[docpref::MinY];
    // The extent and offsets are derived from the bounds, so this has to follow their update and
    // precede the view's resize.
    InitOffset();
    setSizeAfter(record, pref[docpref::SheetWidth], pref[docpref::SheetHeight], pref[docpref::MaxX],
                 pref[docpref::MaxY], pref[docpref::MinX], pref[docpref::MinY]);
    UndoPut(m_page, {record});
    m_view.documentResized();
    m_view.requestPaint(0);
    m_acts.markChanged();
}

} // namespace pinloft
