// Growing a sheet of unbounded size around new and changed objects, until the board's sheet
// geometry does it with its own undo record.
#include "board/board.h"
#include "board/boardobjects_p.h"

#include "board/boardprefs.h"

#include <algorithm>

namespace pinloft {

namespace {

bool widen(Board &board, qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    if (!board.unbounded())
        return false;
    auto &p = board.page.pPref;
    const auto before = p;
    p[docpref::MinX] = std::min(p[docpref::MinX], left);
    p[docpref::MinY] = std::min(p[docpref::MinY], top);
    p[docpref::MaxX] = std::max(p[docpref::MaxX], right);
    p[docpref::MaxY] = std::max(p[docpref::MaxY], bottom);
    if (p == before)
        return false;
    p[docpref::SheetWidth] = p[docpref::MaxX] - p[docpref::MinX];
    p[docpref::SheetHeight] = p[docpref::MaxY] - p[docpref::MinY];
    board.InitOffset();
    board.view().documentResized();
    return true;
}

} // namespace

void growSheetFor(Board &board, qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    widen(board, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

void resizeSheetFor(Board &board, qint64 x, qint64 y, qint64 w, qint64 h)
{
    widen(board, x, y, x + w, y + h);
}

} // namespace pinloft
