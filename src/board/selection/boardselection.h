#pragma once
// The board's selection: the "selected" of its items and figures, selecting and clearing
// objects, deleting the selection, the marks over the canvas, and the first selected card that
// the menus ask for.
#include "board/boardpart.h"
#include "board/selection/selectedcard.h"

class QPainter;

namespace pinloft {

class BoardSelection : private BoardPart
{
public:
    explicit BoardSelection(const BoardContext &board) : BoardPart(board) {}
    BoardSelection(const BoardSelection &) = delete;
    BoardSelection &operator=(const BoardSelection &) = delete;

    // The first selected live card and its kind (number 0: none).
    const SelectedCard &firstSelectedCard() const;
    // Clear the "selected" of every live item (figure).
    void ItemUnSelect();
    void FigureUnSelect();
    // Select every live, unlocked item (live figure) of a shown group: 0 none selected, 1 one
    // (its number in only), 2 several. Nothing is cleared.
    qint64 ItemSelectAll(qint64 &only);
    qint64 FigureSelectAll(qint64 &only);
    // The menu's select-all commands (DocSelectObj, DocSelectItem, DocSelectFig).
    void DocSelectObj();
    void DocSelectItem();
    void DocSelectFig();
    // The Delete key on a selection of several objects: one undo step.
    void ObjectDeleteSelect();
    // The selection marks over the canvas.
    void DrawCanvasSelect2(QPainter &g) const;

private:
    SelectedCardCache m_selectedCard;
};

} // namespace pinloft
