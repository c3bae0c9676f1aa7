// The commands of the board's groups (groups/boardgroups.h).
#include "board/board.h"
#include "board/commands/boardcommands.h"

namespace pinloft {

void installBoardGroupCommands(BoardCommandTable &table)
{
    table.add(QStringLiteral("DocSelectGrp"), [](Board &b) { b.groups().GroupSelectDlg(); });
}

} // namespace pinloft
