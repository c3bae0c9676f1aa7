// The commands of find inside the board (find/boardfind.h).
#include "board/board.h"
#include "board/commands/boardcommands.h"

namespace pinloft {

void installBoardFindCommands(BoardCommandTable &table)
{
    table.add(QStringLiteral("FindFind"), [](Board &b) { b.finder().GenFindDlg(); });
    table.add(QStringLiteral("FindFindNext"),
              [](Board &b) { b.finder().GenFindDlg2(b.finder().state().pFindIdx, b.finder().state().pFindPos); },
              [](const Board &b) { return b.finder().state().pFindIdx > 0; });
}

} // namespace pinloft
