// Dispatching the board's commands by name (their table is commands/), its menu enabling, and
// undo and redo.
#include "board/board.h"
#include "board/commands/boardcommands.h"

#include "board/boardshell.h"
#include "common/cautiondlg.h"
#include "document/undo/undojournal.h"

namespace pinloft {

const BoardCommandTable &Board::commands() const
{
    return m_commands ? *m_commands : boardCommandTable();
}

bool Board::run(const QString &name)
{
    // A command acts on the editor as the user left it: a text still coming is put in place,
    // with what was typed into it, first.
    m_editor.finishEditorText();
    const bool known = commands().run(*this, name);
    // A change of the command, or one made since the last command by a gesture, whose step
    // could not be written.
    m_recorder.tellJournalLost();
    return known;
}

void Board::ActionMenuBoard(const QString &name)
{
    run(name);
}

void Board::EnableMenuItemsBoard(BoardMenu &menu) const
{
    commands().enable(*this, menu);
}

void Board::fullRepaint()
{
    m_view.requestPaint(1);
}

void Board::undoRedo(bool undo)
{
    if (undo && !m_page.pUndo && undoLost(m_page)) {
        m_recorder.takeJournalLost();
        gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("取り消せません。"),
                     QStringLiteral("取り消しのための記録を書き込めなかった変更があるため、それより前には戻れません。"
                                    "ディスクの空き容量を確認してください。"));
        return;
    }
    const bool available = undo ? m_page.pUndo : m_page.pRedo;
    if (!available)
        return;
    const UndoStatus done = undo ? EditUndo(m_page) : EditRedo(m_page);
    fullRepaint();
    // Groups the step brought back or removed appear in the panel.
    m_groups.ActiveGroup2();
    // The document differs from what was saved once a step has been replayed.
    if (done) {
        wChanged(true);
        return;
    }
    // A step that is damaged, gone or names objects the document lacks changes nothing.
    gCautionDlg1(m_view.shell().dialogParent(),
                 undo ? QStringLiteral("取り消しできませんでした。") : QStringLiteral("やり直しできませんでした。"),
                 QStringLiteral("取り消しのための記録が読めないか、書類と合いません。"));
}

} // namespace pinloft
