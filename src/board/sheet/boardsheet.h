#pragma once
// The board's sheet: its extent and view offsets, its size and growth, its origin and the
// snapping grid. Owns SheetState; the other parts read it through their context, and the
// extent changes only through the functions here.
#include "board/sheetstate.h"
#include "document/undo/undorecord.h"

namespace pinloft {

class BoardActs;
class BoardView;
class Page;
struct BoardState;

class BoardSheet
{
public:
    BoardSheet(Page &page, BoardState &state, BoardView &view, BoardActs &acts);
    BoardSheet(const BoardSheet &) = delete;
    BoardSheet &operator=(const BoardSheet &) = delete;

    const SheetState &state() const { return m_sheet; }

    // A sheet of unbounded size, which grows with its objects.
    bool unbounded() const;
    // The extent of a board being opened: the canvas.
    void reset(qint64 width, qint64 height);
    // The extent and view offsets from the document's bounds.
    void InitOffset();
    // Where the sheet fits in the canvas, the extent reaches to the canvas's edge.
    void reachCanvas(qint64 maxX, qint64 maxY);

    // Grid snapping with the document's pitches, and aligning the selection to the grid
    // (grid.cpp).
    qint64 ObjectGridOnX(qint64 x, qint64 mode) const;
    qint64 ObjectGridOnY(qint64 y, qint64 mode) const;
    void ItemGridOn();
    void FigureGridOn();
    // The selected items (figures) snapped, their "move" records appended to step.
    void ItemGridOnSelect(qint64 mode, UndoStep &step, qint64 &left, qint64 &top, qint64 &right, qint64 &bottom);
    void FigureGridOnSelect(qint64 mode, UndoStep &step, qint64 &left, qint64 &top, qint64 &right, qint64 &bottom);
    // The end of an alignment: the sheet grows over the bounds, the step is recorded, the board
    // repainted and marked changed.
    void commitAlignment(UndoStep &step, qint64 left, qint64 top, qint64 right, qint64 bottom);

    // A sheet of unbounded size grows to hold the rectangle; a growth of the extent appends a
    // "size" record to step (sheet.cpp).
    void RemakePageSize(qint64 x1, qint64 y1, qint64 x2, qint64 y2, UndoStep &step);
    // Widens the bounds of an unbounded sheet over the object rectangle; true when one moved.
    bool ObjectResizeSheet(qint64 x, qint64 y, qint64 w, qint64 h);
    // The sheet shrunk to its objects ("DocSizeFit").
    void RemakePageMin();
    // The document settings' new sheet size, and the test whether objects would lie outside
    // it (sheetsize.cpp).
    void SetSizeDoc(qint64 width, qint64 height, qint64 paper, qint64 sizeMode);
    bool SetSizeWinFlow(qint64 width, qint64 height) const;
    void GenPrefDlg2(qint64 paper, qint64 mode);
    // Moves the origin to the extent's top-left corner ("DocZero"), and the shift it and its
    // undo use (origin.cpp).
    void MoveZeroPopint();
    void MoveZeroPopint2(qint64 dx, qint64 dy);

private:
    qint64 pref(int index) const;

    Page &m_page;
    BoardState &m_state;
    BoardView &m_view;
    BoardActs &m_acts;
    SheetState m_sheet;
};

} // namespace pinloft
