// Dropping a card onto another card at the end of its move.
#include "board/gestures/dropontocard.h"

#include "board/boardstate.h"
#include "board/gestures/recordtests.h"
#include "document/page/page.h"

namespace pinloft {

qint64 ItemInclude(const Page &page, qint64 no, qint64 x, qint64 y)
{
    const qint64 w = page.pCItem[no].w.value_or(0), h = page.pCItem[no].h.value_or(0);
    for (qint64 n = 1; n <= page.pCIcnt && n < page.pCItem.size(); ++n) {
        const ItemRecord &c = page.pCItem[n];
        if (n == no || isDeleted(c))
            continue;
        const qint64 cx = c.x.value_or(0), cy = c.y.value_or(0);
        if (cx < x && x + w < cx + c.w.value_or(0) && cy < y && y + h < cy + c.h.value_or(0))
            return n;
    }
    return 0;
}

bool dropOntoCard(const GestureParts &parts, qint64 no, qint64 target)
{
    const qint64 undoBefore = parts.board.page.pUndoPos;
    if (parts.board.acts.dropCardOnto(no, target)) {
        parts.state.pCkind = 0;
        parts.setPointer(PointerShape::Arrow);
        parts.state.pObjMove = false;
        // The card that was chosen is gone, and comes back by undo unselected: nothing is
        // chosen, so Cut and Copy stand disabled like Delete.
        parts.board.state.pCmode = 0;
        parts.board.state.pCsel = 0;
    }
    return parts.board.page.pUndoPos != undoBefore;
}

} // namespace pinloft
