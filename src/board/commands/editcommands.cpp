// The Edit menu's board commands: undo, redo and selecting all of the text being edited.
#include "board/board.h"
#include "board/commands/boardcommands.h"

#include "document/undo/undojournal.h"

namespace pinloft {

void installBoardEditCommands(BoardCommandTable &table)
{
    table.add(QStringLiteral("EditUndo"), [](Board &b) { b.undoRedo(true); },
              [](const Board &b) { return b.page().pUndo || undoLost(b.page()); });
    table.add(QStringLiteral("EditRedo"), [](Board &b) { b.undoRedo(false); },
              [](const Board &b) { return b.page().pRedo; });
    table.add(QStringLiteral("EditSelectAll"), [](Board &b) { b.editor().selectAllInEditor(); },
              [](const Board &b) { return b.editor().state().pEdit; });
}

} // namespace pinloft
