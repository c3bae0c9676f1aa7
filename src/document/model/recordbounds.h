#pragma once
// The range of placements a document holds: coordinates and sizes that its sheet, its
// drawing and every reader of its records can take, and the pen widths of the figure
// dialog. Records from outside (the clipboard, a drop, a file) are brought into it, so a
// damaged or hostile record cannot make a sheet of astronomic size or paint the board black.
#include "document/model/records.h"

namespace pinloft::recordbounds {

inline constexpr qint64 kCoordinate = 100'000'000; // |x| and |y| of a document point
inline constexpr qint64 kSize = 100'000'000;       // width and height of a card
inline constexpr qint64 kPenMax = 5;                // the figure dialog's widest pen
// A line is drawn with at least the narrowest pen; a rectangle or oval may have none.
qint64 penMin(const QString &figureKind);

// A value within the range, for numbers read as real numbers too.
qint64 coordinate(double v);
qint64 size(double v);
qint64 pen(const QString &figureKind, qint64 v);

// Brings a record's placement (and a figure's pen) into the range; true when it changed.
bool bound(ItemRecord &item);
bool bound(FigureRecord &figure);

} // namespace pinloft::recordbounds
