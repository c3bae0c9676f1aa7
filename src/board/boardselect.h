#pragma once
// The arithmetic of the selection and sheet operations that needs no board: grid snapping, the
// sheet-growth code, and the "move" records a selection move and an alignment write.
#include "document/model/records.h"
#include "document/undo/undorecord.h"

#include <QtGlobal>

namespace pinloft {

// Which grid lines a coordinate may snap to.
enum GridLines : qint64 { GridEven = 0, GridOdd = 1, GridAny = 2 };

// c moved onto the nearest allowed line of pitch p (ties: the larger coordinate). Lines are the
// whole multiples of p, negative ones included; a pitch below 1 snaps nothing.
qint64 gridSnap(qint64 c, qint64 pitch, qint64 mode);

// The line mode of items and of figures for the document's grid use.
qint64 itemGridMode(qint64 gridUse);
qint64 figureGridMode(qint64 gridUse);

// Digit `position` (1 units .. 4 thousands) of a sheet-growth code; any other position: code.
qint64 RemakePageSizeVal(qint64 code, qint64 position);

// The "move" records of an item and a figure: the stored coordinates before, the new ones after.
UndoRecord itemMoveRecord(qint64 n, const ItemRecord &item, qint64 x, qint64 y);
UndoRecord figureMoveRecord(qint64 n, const FigureRecord &figure, qint64 x1, qint64 y1, qint64 x2, qint64 y2);

} // namespace pinloft
