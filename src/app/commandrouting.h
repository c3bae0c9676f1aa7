#pragma once
// How a menu command, a clipboard command, a key and the menu enabling reach the pane of the
// current tab. The routing keeps no state: the current pane is looked up for every call.
#include "common/panehost.h"

#include <QString>

#include <vector>

namespace pinloft {

class MenuModel;

// What the main window does with a command.
enum class CommandRoute {
    Forward,    // the name goes to the current pane's command dispatcher
    Clipboard,  // the current pane's answering dispatcher decides; false falls to the text field
    FindNext,   // the find panel shows its next match, any other pane gets the name
    Window,     // a handler of the main window itself
    App,        // a handler of the application object
    None,       // no handler (EditClear)
};

struct CommandInfo {
    QString name;
    CommandRoute route = CommandRoute::None;
    bool handled = false;  // the handler's answer: true ends the command
};

// Every command item of the menu bar with its route.
const std::vector<CommandInfo> &commandTable();
const CommandInfo *findCommand(const QString &name);

// ActionMenuEachDoc: the name to the pane (board: its dispatcher; binder: its undo journal for
// EditUndo/EditRedo, its dispatcher otherwise). Other kinds drop it. Answers whether a pane
// received it.
bool ActionMenuEachDoc(Pane *current, const QString &name);
// ActionMenuEachDocFnc: Cut, Copy, Paste; false lets the focused text field take them.
bool ActionMenuEachDocFnc(Pane *current, const QString &name);
// ActionKeyDownEachDoc: a typed key to a board or a binder; dropped elsewhere.
bool ActionKeyDownEachDoc(Pane *current, const QString &key);
// FindFindNext: the find panel's next match, or forwarded.
void FindNextAction(Pane *current, const QString &name);

// Whether choosing the command does something: the pane in front handles a forwarded command,
// and the neighbour that carries out a window or application command is installed. Items
// without a handler are disabled by every enabling pass.
bool commandHasHandler(const QString &name, const Pane *current);

// What the main window's enabling reads.
struct WindowMenuState {
    bool contentsChanged = false;
    Pane *current = nullptr;  // the current tab's pane
    qint64 tabCount = 0;
    qint64 currentPosition = 0;
    bool resetVisible = false;  // ResetWinGeoVisible
};

// One enabling pass over the whole bar: automatic state, the application's items, the main
// window's items and the current pane's.
void EnableMenuItemsPass(MenuModel &menu, const WindowMenuState &state);
void EnableMenuItemsApp(MenuModel &menu);
void EnableMenuItemsWindow(MenuModel &menu, const WindowMenuState &state);
// The pass while the find window is the active window: the application's items, Close,
// Find Next while a hit is shown, and the window's own Window menu item.
void EnableMenuItemsFindWindow(MenuModel &menu, bool findNext);

// The toolbar's tags.
enum ToolbarTag : qint64 {
    TagNew = 601, TagOpen = 602, TagOpenBinder = 603, TagSave = 604, TagSaveAs = 605,
    TagPrint = 606, TagFindFile = 607, TagPref = 608, TagSearchOverflow = 201,
};
// The command a tag forwards to the current pane; empty for tags the window runs itself.
QString toolbarForwardedCommand(qint64 tag);
// MenuItemClicked: whether a toolbar entry with this tag is usable.
bool toolbarTagEnabled(qint64 tag, bool contentsChanged, PaneKind currentKind);

} // namespace pinloft
