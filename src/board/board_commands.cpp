// Dispatching the board's commands by name, its menu enabling, and the Edit menu's commands.
#include "board/board.h"
#include "board/boardcommands.h"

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
    if (undo && !page.pUndo && undoLost(page)) {
        m_recorder.takeJournalLost();
        gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("取り消せません。"),
                     QStringLiteral("取り消しのための記録を書き込めなかった変更があるため、それより前には戻れません。"
                                    "ディスクの空き容量を確認してください。"));
        return;
    }
    const bool available = undo ? page.pUndo : page.pRedo;
    if (!available)
        return;
    const UndoStatus done = undo ? EditUndo(page) : EditRedo(page);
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


void installBoardEditCommands(BoardCommandTable &table)
{
    table.add(QStringLiteral("EditUndo"), [](Board &b) { b.undoRedo(true); },
              [](const Board &b) { return b.page.pUndo || undoLost(b.page); });
    table.add(QStringLiteral("EditRedo"), [](Board &b) { b.undoRedo(false); },
              [](const Board &b) { return b.page.pRedo; });
    table.add(QStringLiteral("EditSelectAll"), [](Board &b) { b.editor().selectAllInEditor(); },
              [](const Board &b) { return b.editor().state().pEdit; });
}

} // namespace pinloft
