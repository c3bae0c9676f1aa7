// The commands of the board's settings and export dialogs (dialogs/boarddialogs.h).
#include "board/board.h"
#include "board/commands/boardcommands.h"

namespace pinloft {

// The settings dialogs are registered under two names: an action that the contextual menu and list
// rows run by name, and a menu item with its own caption-independent name. Only the item and
// figure menu entries carry a condition.
void installBoardDialogCommands(BoardCommandTable &table)
{
    // The mode must be exactly 1 and the chosen number must still name a live item, so a stale
    // pCsel does not enable the menu entry.
    const auto oneItem = [](const Board &b) { return b.state().pCmode == 1 && b.dialogs().liveItem(b.state().pCsel); };
    const auto oneFigure = [](const Board &b) {
        return b.state().pDmode == 1 && b.dialogs().liveFigure(b.state().pDsel);
    };
    table.action(QStringLiteral("ItemPref"), [](Board &b) { b.dialogs().ItemPref(); });
    table.add(QStringLiteral("DocItemPref"), [](Board &b) { b.dialogs().ItemPref(); }, oneItem);
    table.action(QStringLiteral("FigurePref"), [](Board &b) { b.dialogs().FigurePref(); });
    table.add(QStringLiteral("DocFigPref"), [](Board &b) { b.dialogs().FigurePref(); }, oneFigure);
    table.add(QStringLiteral("DocSelDel"), [](Board &b) { b.dialogs().GenSelDelDlg(); });
    table.add(QStringLiteral("FileExportPic"), [](Board &b) { b.dialogs().GenPreviewGDlg(); });
    table.add(QStringLiteral("DocPref"), [](Board &b) { b.dialogs().GenPrefDlg(); });
    table.action(QStringLiteral("GenPrefDlg"), [](Board &b) { b.dialogs().GenPrefDlg(); });
}

} // namespace pinloft
