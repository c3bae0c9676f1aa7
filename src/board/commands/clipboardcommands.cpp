// The commands of the clipboard and the parts palette (clipboard/boardclipboard.h).
#include "board/board.h"
#include "board/commands/boardcommands.h"

namespace pinloft {

void installBoardClipboardCommands(BoardCommandTable &table)
{
    // The window runs these through the board first and hands what it leaves to the focused
    // text field; the board only says when they can do something.
    const auto objectChosen = [](const Board &b) {
        return b.editor().state().pEdit || b.state().pCmode > 0 || b.state().pDmode > 0;
    };
    table.enableOnly(QStringLiteral("EditCut"), objectChosen);
    table.enableOnly(QStringLiteral("EditCopy"), objectChosen);
    table.enableOnly(QStringLiteral("EditPaste"),
                     [](const Board &b) { return b.editor().state().pEdit || BoardClipboard::pasteOffered(); });
}

void installBoardPartsCommands(BoardCommandTable &table)
{
    // Enabled with exactly one object selected: one item and no figure, or the other way.
    table.add(QStringLiteral("EditPartsCopy"), [](Board &b) { b.clipboard().PartsCopy(); },
              [](const Board &b) {
                  const BoardState &st = b.state();
                  return (st.pCmode == 1 && st.pDmode == 0) || (st.pCmode == 0 && st.pDmode == 1);
              });
    table.add(QStringLiteral("EditPartsPaste"), [](Board &b) { b.clipboard().PartsPaste(); });
    table.action(QStringLiteral("PartsCopy"), [](Board &b) { b.clipboard().PartsCopy(); });
}

} // namespace pinloft
