// The File menu's board commands.
#include "board/board.h"
#include "board/commands/boardcommands.h"

namespace pinloft {

void installBoardFileCommands(BoardCommandTable &table)
{
    table.enableOnly(QStringLiteral("FileClose"));
    // The flag is set through the reference add returns, within the same statement, before another
    // registration can invalidate it. It makes the board's enabling pass skip FileSave.
    table.add(QStringLiteral("FileSave"), [](Board &b) { b.FileSave(false); }).enabledByWindow = true;
    table.add(QStringLiteral("FileSaveAs"), [](Board &b) { b.FileSave(true); },
              [](const Board &b) { return !b.opening().locked; });
    table.add(QStringLiteral("FileSaveTmpl"), [](Board &b) { b.page().SaveAsTmpl(); });
}

} // namespace pinloft
