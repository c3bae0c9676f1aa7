#pragma once
// Moving the selection with a dragged object: every selected live object moves by the drag's
// displacement, one "move" record each, and the bounds widen over what moved.
#include "board/gestures/gesturestate.h"
#include "document/undo/undorecord.h"

namespace pinloft {

class Page;

// flag says the dragged object is of the operation's own class (its outline gives the
// displacement, which shift keeps for the other class); otherwise shift's displacement moves
// them. Appends one "move" record per moved object to records and widens the bounds (left,
// top, right, bottom) over them.
void ItemDoneSelect(Page &page, SelectionShift &shift, bool flag, const BoardDragState &drag, UndoStep &records,
                    qint64 &left, qint64 &top, qint64 &right, qint64 &bottom);
void FigureDoneSelect(Page &page, const SelectionShift &shift, bool flag, const BoardDragState &drag,
                      UndoStep &records, qint64 &left, qint64 &top, qint64 &right, qint64 &bottom);

} // namespace pinloft
