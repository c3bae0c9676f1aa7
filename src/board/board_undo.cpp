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
    m_objects.MakeItem(inView, false);
}

void Board::MakeFigure2Redo(const UndoFigureMake &values)
{
    m_objects.MakeFigure2(values, false);
}

void Board::UndoItemTakenBack(qint64 n)
{
    if (m_editor.state().pEdit && m_editor.state().pIno == n) {
        UndoEditorSetText(std::nullopt);
        m_editor.EditFieldDisable();
    }
    if (m_editor.state().pIno == n)
        m_editor.state().pIno = 0;
    if (m_state.pCsel == n)
        m_state.pCsel = 0;
}




void Board::UndoReload(qint64 n)
{
    m_objects.reloadLink(n, true);
}

// The editor's part of a replay is the editor's.
void Board::UndoEditorSetText(const std::optional<QByteArray> &styledText)
{
    m_editor.UndoEditorSetText(styledText);
}

void Board::UndoEditorReplace(qint64 at, const std::optional<QByteArray> &replaced,
                              const std::optional<QByteArray> &replacement)
{
    m_editor.UndoEditorReplace(at, replaced, replacement);
}

void Board::UndoEditorPlace(qint64 left, qint64 top, qint64 width, qint64 height)
{
    m_editor.UndoEditorPlace(left, top, width, height);
}

void Board::UndoEditorReseat()
{
    m_editor.UndoEditorReseat();
}

void Board::UndoEditorSetEditing(bool editing, qint64 n)
{
    m_editor.UndoEditorSetEditing(editing, n);
}

} // namespace pinloft
