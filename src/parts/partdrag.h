#pragma once
// Dragging a part out of the palette onto a board. The drag carries only a short text that
// names the part by its entry number; the board that takes the drop reads the entry from the
// palette then and makes a card of it.
#include "document/model/records.h"

#include <QRect>
#include <QString>

#include <optional>

namespace pinloft {

class ClipSet;

inline constexpr char kPartDragMarker[] = "from_Fennik_of_Pinloft";

// "from_Fennik_of_Pinloft:" followed by the entry number in decimal.
QString partDragText(qint64 entryNumber);
// The entry number a drag text names: the text contains the marker word and its second
// ":"-separated field is a number. Nothing for any other text.
std::optional<qint64> partDragNumber(const QString &text);

// The drag a press at (x, y) of the palette canvas starts: the selected entry's number and
// its cell on the canvas. Nothing when no entry is selected or the press lies outside that
// cell (its right and bottom edges count as inside).
struct PartDrag {
    qint64 entryNumber = 0;
    QRect cell;
};
std::optional<PartDrag> DragItemGen(const ClipSet &palette, qint64 pCsel, qint64 pScrY, qint64 x, qint64 y);

// The entry that a drop names, when it is one of the palette's live parts of a kind a board
// can show.
const PartEntry *partForDrop(const ClipSet &palette, qint64 entryNumber);

// Whether a link part's target is missing (the board then warns, and makes the card anyway).
bool partLinkTargetMissing(const PartEntry &part);

// The board card of a part, at (x, y) with the part's size and settings: numbers and flags
// read from their text, a "text2" part becomes a "text" card with its own copy of the styled
// text. Link content ("item", "pict") is copied too; the board reads the target afresh.
ItemRecord partToItemRecord(const PartEntry &part, qint64 x, qint64 y);

} // namespace pinloft
