// The commands of selecting objects, stepping through them, aligning them to the grid and
// fitting the sheet to them.
#include "board/board.h"
#include "board/commands/boardcommands.h"

namespace pinloft {

// Entries made with table.add may carry a condition as their third argument, which reads the board
// it is given. Entries made with table.action carry none here.
void installBoardSelectCommands(BoardCommandTable &table)
{
    // Tests the number of records, not of live objects: deletion by condition renames a record's
    // kind to "del" and leaves this count as it is.
    const auto anyItem = [](const Board &b) { return b.page().pCIcnt > 0; };
    const auto anyFigure = [](const Board &b) { return b.page().pDIcnt > 0; };
    table.add(QStringLiteral("DocSelectObj"), [](Board &b) { b.selection().DocSelectObj(); },
              [](const Board &b) { return b.page().pCIcnt > 0 || b.page().pDIcnt > 0; });
    table.add(QStringLiteral("DocSelectItem"), [](Board &b) { b.selection().DocSelectItem(); }, anyItem);
    table.add(QStringLiteral("DocSelectFig"), [](Board &b) { b.selection().DocSelectFig(); }, anyFigure);
    // Items and figures live in separate records, so a mixed selection needs both calls. Either
    // mode above 0 is enough for the condition: pCmode 0 with pDmode 2 passes.
    table.add(QStringLiteral("DocSetGridAll"),
              [](Board &b) {
                  b.sheet().ItemGridOn();
                  b.sheet().FigureGridOn();
              },
              [](const Board &b) { return b.state().pCmode > 0 || b.state().pDmode > 0; });
    table.action(QStringLiteral("ItemGridOn"), [](Board &b) { b.sheet().ItemGridOn(); });
    table.action(QStringLiteral("FigureGridOn"), [](Board &b) { b.sheet().FigureGridOn(); });
    table.action(QStringLiteral("ObjectDeleteSelect"), [](Board &b) { b.selection().ObjectDeleteSelect(); });
    // Shared by the two commands below, which are tied to a sheet without fixed bounds.
    const auto unboundedSheet = [](const Board &b) { return b.sheet().unbounded(); };
    table.add(QStringLiteral("DocSizeFit"), [](Board &b) { b.sheet().RemakePageMin(); }, unboundedSheet);
    table.add(QStringLiteral("DocZero"), [](Board &b) { b.sheet().MoveZeroPopint(); }, unboundedSheet);
}

// Both toggles go to the board's gestures rather than to its selection, and are registered as
// operations without a condition.
void installBoardMouseCommands(BoardCommandTable &table)
{
    table.action(QStringLiteral("ItemSelectToggle"), [](Board &b) { b.gestures().ItemSelectToggle(); });
    table.action(QStringLiteral("FigureSelectToggle"), [](Board &b) { b.gestures().FigureSelectToggle(); });
}

} // namespace pinloft
