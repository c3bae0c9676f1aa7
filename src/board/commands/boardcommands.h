#pragma once
// The board's commands by name: what runs for a menu or toolbar command and whether the menu
// item is enabled for the board. The commands of each part of the board come from a file of
// their own here through an installer (a part itself never sees Board, which the commands act
// on); the table is built once by calling every installer in turn (boardcommandtable.cpp), so
// no part's commands edit another's handlers.
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace pinloft {

class Board;
class BoardMenu;

struct BoardCommand {
    QString name;
    // Empty: the item is only enabled by the board; another part of the program runs it.
    std::function<void(Board &)> run;
    // Empty: enabled whenever the board is in front.
    std::function<bool(const Board &)> enabled;
    // A caption that follows the board's state, set when the item is enabled.
    std::function<std::optional<QString>(const Board &)> caption;
    // The main window enables the item itself (Save): the board never does.
    bool enabledByWindow = false;
    // An operation reached by keys or the contextual menu, not a menu item.
    bool inMenu = true;
};

class BoardCommandTable
{
public:
    BoardCommand &add(const QString &name, std::function<void(Board &)> run,
                      std::function<bool(const Board &)> enabled = {});
    // An item the board enables but does not run.
    BoardCommand &enableOnly(const QString &name, std::function<bool(const Board &)> enabled = {});
    // A named operation that keys and the contextual menu run (ItemDelete, ItemSelectToggle, ...).
    BoardCommand &action(const QString &name, std::function<void(Board &)> run);

    const BoardCommand *find(const QString &name) const;
    const std::vector<BoardCommand> &commands() const { return m_commands; }

    // ActionMenuBoard: runs the command of that name; a name without a command does nothing.
    // Answers whether a command ran.
    bool run(Board &board, const QString &name) const;
    // EnableMenuItemsBoard: enables the items whose condition holds, in table order.
    void enable(const Board &board, BoardMenu &menu) const;

private:
    std::vector<BoardCommand> m_commands;
};

// The installers, one per part of the board.
void installBoardFileCommands(BoardCommandTable &table);
void installBoardEditCommands(BoardCommandTable &table);
void installBoardDocCommands(BoardCommandTable &table);
void installBoardFindCommands(BoardCommandTable &table);
void installBoardExportCommands(BoardCommandTable &table);
void installBoardObjectCommands(BoardCommandTable &table);
void installBoardSelectCommands(BoardCommandTable &table);
void installBoardGroupCommands(BoardCommandTable &table);
void installBoardMouseCommands(BoardCommandTable &table);
void installBoardPartsCommands(BoardCommandTable &table);
void installBoardClipboardCommands(BoardCommandTable &table);
void installBoardDialogCommands(BoardCommandTable &table);

// The table of every board command.
const BoardCommandTable &boardCommandTable();

} // namespace pinloft
