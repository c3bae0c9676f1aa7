/*
 * Keeps the board's commands in a vector in the order the installers register them. Every
 * registration goes through add, and the other two registering methods only vary what it stores.
 * Running a name scans for the first entry that has a handler, while the menu pass walks the whole
 * list and asks each entry's condition. The shared table is built on first use and is read-only
 * afterwards.
 */
#include "board/commands/boardcommands.h"

#include "board/commands/boardmenu.h"

namespace pinloft {

BoardCommand &BoardCommandTable::add(const QString &name, std::function<void(Board &)> run,
                                     std::function<bool(const Board &)> enabled)
{
    BoardCommand command;
    command.name = name;
    command.run = std::move(run);
    command.enabled = std::move(enabled);
    m_commands.push_back(std::move(command));
    // This reference points into the vector, so it is good only until the next registration, which
    // may move the entries.
    return m_commands.back();
}

BoardCommand &BoardCommandTable::enableOnly(const QString &name, std::function<bool(const Board &)> enabled)
{
    return add(name, {}, std::move(enabled));
}

BoardCommand &BoardCommandTable::action(const QString &name, std::function<void(Board &)> run)
{
    BoardCommand &command = add(name, std::move(run));
    command.inMenu = false;
    return command;
}

const BoardCommand *BoardCommandTable::find(const QString &name) const
{
    // Entries without a handler are passed over, so an enable-only name such as EditCut yields
    // null and run answers false.
    for (const BoardCommand &c : m_commands)
        if (c.name == name && c.run)
            return &c;
    return nullptr;
}

bool BoardCommandTable::run(Board &board, const QString &name) const
{
    const BoardCommand *command = find(name);
    if (!command)
        return false;
    command->run(board);
    return true;
}

void BoardCommandTable::enable(const Board &board, BoardMenu &menu) const
{
    for (const BoardCommand &c : m_commands) {
        // An empty condition counts as true.
        if (!c.inMenu || c.enabledByWindow || (c.enabled && !c.enabled(board)))
            continue;
        menu.enable(c.name);
        if (c.caption)
            if (const std::optional<QString> text = c.caption(board))
                menu.setCaption(c.name, *text);
    }
}

const BoardCommandTable &boardCommandTable()
{
    static const BoardCommandTable table = [] {
        BoardCommandTable t;
        installBoardFileCommands(t);
        installBoardEditCommands(t);
        installBoardDocCommands(t);
        installBoardFindCommands(t);
        installBoardExportCommands(t);
        installBoardObjectCommands(t);
        installBoardSelectCommands(t);
        installBoardGroupCommands(t);
        installBoardMouseCommands(t);
        installBoardPartsCommands(t);
        installBoardClipboardCommands(t);
        installBoardDialogCommands(t);
        return t;
    }();
    return table;
}

} // namespace pinloft
