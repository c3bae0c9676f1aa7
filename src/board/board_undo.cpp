// What the replay of a step asks of the board: making objects again and putting the editor
// right when its card is taken back. Nothing here records a step; the board's steps are made
// by its recorder (undo/boardrecorder.h).
#include "board/board.h"

namespace pinloft {

void Board::UndoLost(const QString &)
{
    // Heard in the middle of the change: said once the command that made it is done.
    m_recorder.journalLost();
}

void Board::UndoRedoMakeItem(const UndoItemMake &values)
{
    // The record holds the document position; the maker adds the scroll position back.
    UndoItemMake inView = values;
    const QPoint scroll = m_view.scrollPosition();
    inView.x -= scroll.x();
    inView.y -= scroll.y();
    MakeItem(inView, false);
}

void Board::MakeFigure2Redo(const UndoFigureMake &values)
{
    MakeFigure2(values, false);
}

void Board::UndoItemTakenBack(qint64 n)
{
    if (ed.pEdit && ed.pIno == n) {
        UndoEditorSetText(std::nullopt);
        EditFieldDisable();
    }
    if (ed.pIno == n)
        ed.pIno = 0;
    if (st.pCsel == n)
        st.pCsel = 0;
}




} // namespace pinloft
