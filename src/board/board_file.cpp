// Saving a board and the question when it closes.
#include "board/board.h"
#include "board/boardshell.h"
#include "board/commands/boardcommands.h"

#include "common/cautiondlg.h"
#include "common/userinteraction.h"
#include "document/undo/undojournal.h"

#include <QDir>

namespace pinloft {

void Board::FileSave(bool saveAs)
{
    m_editor.SavePresentItem();
    // The oldest format cannot be written back: it is saved under a new name, as Save As is.
    const bool ok = m_page.SaveBDB(m_opening.title, saveAs || m_page.pOld);
    if (ok)
        m_page.SaveBDBrscs();
}

bool Board::CloseWin()
{
    m_editor.SavePresentItem();
    if (!m_changed)
        return false;
    // A locked document is asked about too: its changes can still go to a new file.
    const CautionAnswer answer = gCautionDlg(m_view.shell().dialogParent(), 3, QStringLiteral("保存する"), QStringLiteral("キャンセル"),
                                      QStringLiteral("保存しない"),
                                      QStringLiteral("「") + m_opening.title + QStringLiteral("」は内容が変更されています。保存しますか？"),
                                      QString());
    if (answer == CautionCancel)
        return true;
    if (answer == CautionAlternate)
        return false;
    // A save that does not complete (the dialog cancelled, the write failed) keeps the board
    // open with its changes.
    if (!m_page.SaveBDB(m_opening.title, m_opening.locked || m_page.pOld))
        return true;
    m_page.SaveBDBrscs();
    return false;
}

void Board::removeUndoJournal()
{
    if (m_page.pUndoFile.isEmpty())
        return;
    // Without the program's undo folder the path would stand at the root: nothing to remove.
    const QString folder = undoDocumentFolder(m_page);
    if (folder.size() <= m_page.pUndoFile.size() + 1)
        return;
    QDir(folder).removeRecursively();
}

} // namespace pinloft
