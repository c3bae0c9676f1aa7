/*
 * Decides which menu and toolbar commands are enabled and hands commands to the pane in front. One
 * table, built once, gives each listed command a route. The enabling pass resets the menu, applies
 * what the application and then the window and its pane allow, and finally turns off enabled
 * commands that nobody would carry out. That order matters, because later steps may take back what
 * earlier ones set. A null pane pointer means that no pane is in front.
 */
#include "app/commandrouting.h"

#include "common/appsettings.h"
#include "common/menutable.h"
#include "app/recent.h"
#include "app/shellhooks.h"

namespace pinloft {

namespace {

// Builds the table in two parts: entries written out with their own route, then lists of names
// that all take the Forward route. A new command needs an entry here, because commandHasHandler
// answers false for an unlisted name and the last step of EnableMenuItemsPass never looks at it.
std::vector<CommandInfo> buildCommands()
{
    using R = CommandRoute;
    std::vector<CommandInfo> t{
        {QStringLiteral("FileNew"), R::Window, false},
        {QStringLiteral("FileOpen"), R::Window, false},
        {QStringLiteral("FileOpenBind"), R::Window, false},
        {QStringLiteral("FileRecentItem"), R::Window, true},
        {QStringLiteral("FileRecentClear"), R::Window, true},
        {QStringLiteral("FileClose"), R::Window, false},
        {QStringLiteral("FileSave"), R::Forward, true},
        {QStringLiteral("FileSaveAs"), R::Forward, true},
        {QStringLiteral("FileSaveTmpl"), R::Forward, false},
        {QStringLiteral("FileInport"), R::Window, false},
        {QStringLiteral("FileExport"), R::Forward, false},
        {QStringLiteral("FileExportPic"), R::Forward, false},
        {QStringLiteral("FileExportHTML"), R::Forward, false},
        {QStringLiteral("FileExportPDF"), R::Forward, true},
        {QStringLiteral("FilePageSetup"), R::Window, false},
        {QStringLiteral("FilePrint"), R::Forward, false},
        {QStringLiteral("FileQuit"), R::App, false},
        {QStringLiteral("EditUndo"), R::Forward, false},
        {QStringLiteral("EditRedo"), R::Forward, false},
        {QStringLiteral("EditCut"), R::Clipboard, false},
        {QStringLiteral("EditCopy"), R::Clipboard, false},
        {QStringLiteral("EditPaste"), R::Clipboard, false},
        {QStringLiteral("EditClear"), R::None, false},
        {QStringLiteral("EditSelectAll"), R::Forward, false},
        {QStringLiteral("EditPartsCopy"), R::Forward, false},
        {QStringLiteral("EditPartsPaste"), R::Forward, false},
        {QStringLiteral("EditPref"), R::App, true},
        {QStringLiteral("ViewAppear"), R::Window, true},
        {QStringLiteral("ViewCustomize"), R::Window, true},
        {QStringLiteral("FindFind"), R::Forward, false},
        {QStringLiteral("FindFindNext"), R::FindNext, false},
        {QStringLiteral("FindFindFile"), R::Window, false},
        {QStringLiteral("WinCollapse"), R::Window, true},
        {QStringLiteral("WinZoom"), R::Window, true},
        {QStringLiteral("WinReset"), R::Window, true},
        {QStringLiteral("WinPrevTab"), R::Window, true},
        {QStringLiteral("WinNextTab"), R::Window, true},
        {QStringLiteral("WinBringAllFront"), R::App, true},
        {QStringLiteral("WinWindow1"), R::App, true},
        {QStringLiteral("WinFindF"), R::Window, true},
        {QStringLiteral("AppleAbout"), R::App, true},
        {QStringLiteral("HelpHome"), R::App, true},
        {QStringLiteral("HelpKey"), R::App, true},
        {QStringLiteral("HelpReadme"), R::App, true},
        {QStringLiteral("HelpHelpbook"), R::App, true},
    };
    // Every item of the Doc menu and the binder commands go to the pane.
    for (const char *name : {"DocNewText", "DocNewLink", "DocNewChild", "DocNewBind", "DocNewFigNone",
                             "DocNewFigLine", "DocNewFigLineTE", "DocNewFigLineTB", "DocNewFigRect",
                             "DocNewFigOval", "DocLinkOpen", "DocLinkReload", "DocLinkExpand",
                             "DocSelectObj", "DocSelectItem", "DocSelectFig", "DocSelectGrp",
                             "DocItemPref", "DocItemDel", "DocFigPref", "DocFigDel", "DocSelDel",
                             "DocGrid", "DocSetGridAll", "DocSizeFit", "DocZero", "DocPrintRect",
                             "DocPref"})
        t.push_back({QString::fromLatin1(name), R::Forward, true});
    // These have a loop of their own because their third value is false, where the Doc names have
    // true.
    for (const char *name : {"BindNew", "BindRenum", "BindOpen", "BindDel", "BindRen", "BindPref"})
        t.push_back({QString::fromLatin1(name), R::Forward, false});
    return t;
}

} // namespace

const std::vector<CommandInfo> &commandTable()
{
    // Built on the first call and not changed afterwards, so the pointers that findCommand returns
    // into it stay valid while the program runs.
    static const std::vector<CommandInfo> table = buildCommands();
    return table;
}

// Compares names exactly, capitals included, and returns null for an unknown one, so callers must
// test the result.
const CommandInfo *findCommand(const QString &name)
{
    for (const CommandInfo &c : commandTable())
        if (c.name == name)
            return &c;
    return nullptr;
}

// True means only that a board or binder was there to receive the command. It does not tell
// whether the command had any effect.
bool ActionMenuEachDoc(Pane *current, const QString &name)
{
    if (!current)
        return false;
    switch (current->paneKind()) {
    case PaneBoard:
        current->actionMenu(name);
        return true;
    case PaneBinder:
        // A binder takes undo and redo through actionMenuFnc and the rest through actionMenu,
        // while a board takes all of them through actionMenu.
        if (name == QLatin1String("EditUndo") || name == QLatin1String("EditRedo"))
            current->actionMenuFnc(name);
        else
            current->actionMenu(name);
        return true;
    default:
        return false;
    }
}

// Unlike ActionMenuEachDoc, this returns the pane's own answer, so false can mean either that no
// board or binder is in front or that the pane itself returned false.
bool ActionMenuEachDocFnc(Pane *current, const QString &name)
{
    if (!current)
        return false;
    const PaneKind kind = current->paneKind();
    if (kind == PaneBoard || kind == PaneBinder)
        return current->actionMenuFnc(name);
    return false;
}

bool ActionKeyDownEachDoc(Pane *current, const QString &key)
{
    if (!current || (current->paneKind() != PaneBoard && current->paneKind() != PaneBinder))
        return false;
    // The key counts as delivered whatever the pane does with it.
    current->actionKeyDown(key);
    return true;
}

// A find pane handles the request itself. For any other pane it is an ordinary menu command, and
// the ignored result means it is dropped silently when there is no board or binder.
void FindNextAction(Pane *current, const QString &name)
{
    if (current && current->paneKind() == PaneFind)
        current->showNextText();
    else
        ActionMenuEachDoc(current, name);
}

// Apart from FileRecentClear, which is set either way, this only turns items on. It therefore
// relies on resetEnabling having run before it: a FindFindFile left enabled earlier would
// otherwise stay so after the document folder setting was emptied.
void EnableMenuItemsApp(MenuModel &menu)
{
    for (const char *name : {"AppleAbout", "FileNew", "FileOpen", "FileOpenBind", "FileInport",
                             "FilePageSetup", "FileQuit", "EditPref"})
        menu.setEnabled(QString::fromLatin1(name), true);
    if (!gAppSettings().gPrefS[prefS::DocumentFolder].isEmpty())
        menu.setEnabled(QStringLiteral("FindFindFile"), true);
    menu.setEnabled(QStringLiteral("HelpHome"), true);
    menu.setEnabled(QStringLiteral("HelpKey"), true);
    // An empty list has nothing to clear.
    menu.setEnabled(QStringLiteral("FileRecentClear"), !gRecentList().pRecentDict.empty());
}

void EnableMenuItemsWindow(MenuModel &menu, const WindowMenuState &state)
{
    menu.setEnabled(QStringLiteral("FileSave"), state.contentsChanged);
    // A missing pane becomes PaneNone and falls to the default case, so the cases that use
    // state.current never meet a null pointer.
    const PaneKind kind = state.current ? state.current->paneKind() : PaneNone;
    switch (kind) {
    case PaneBoard:
    case PaneBinder:
        state.current->enableMenuItems(menu);
        break;
    case PaneFind:
        menu.setEnabled(QStringLiteral("FileClose"), true);
        menu.setEnabled(QStringLiteral("FindFindNext"), state.current->pFindNext());
        break;
    default:
        break;
    }
    // PDF export is automatic in the bar, but with no board or binder in front it would
    // reach nobody.
    if (kind != PaneBoard && kind != PaneBinder)
        menu.setEnabled(QStringLiteral("FileExportPDF"), false);
    // Enabled exactly while it is visible, so its visibility must be settled before this runs.
    menu.setEnabled(QStringLiteral("WinFindF"), menu.isVisible(QStringLiteral("WinFindF")));
    menu.setVisible(QStringLiteral("WinReset"), state.resetVisible);
    // The tab keys go round, so they have work whenever there is a second tab.
    if (state.tabCount < 2) {
        // This only turns the items off; with two or more tabs, whatever was set before stands.
        menu.setEnabled(QStringLiteral("WinPrevTab"), false);
        menu.setEnabled(QStringLiteral("WinNextTab"), false);
    }
}

// Tells whether choosing the command would reach something able to carry it out. A forwarded
// command depends on the pane in front, so it has no handler without one. EditClear, with the
// route None, never has one.
bool commandHasHandler(const QString &name, const Pane *current)
{
    const CommandInfo *info = findCommand(name);
    if (!info)
        return false;
    const ShellHooks &h = gShellHooks();
    switch (info->route) {
    case CommandRoute::Forward:
        return current && current->handlesCommand(name);
    case CommandRoute::None:
        return false;
    case CommandRoute::Clipboard: // the focused text field takes what the pane leaves
    case CommandRoute::FindNext:
        return true;
    case CommandRoute::Window:
    case CommandRoute::App:
        break;
    }
    // The commands that a neighbour of the main window carries out.
    const struct {
        const char *name;
        bool installed;
    } neighbours[] = {
        {"FileNew", bool(h.DocOpen2)},
        {"FileOpen", bool(h.DocOpen)},
        {"FileOpenBind", bool(h.DocOpenBind)},
        {"FileInport", bool(h.DocOpenInport)},
        {"FileRecentItem", bool(h.FileRecentItem)},
    };
    // For these the installed hook decides: while DocOpen is unset, FileOpen gets false here and
    // EnableMenuItemsPass turns it off.
    for (const auto &n : neighbours)
        if (name == QLatin1String(n.name))
            return n.installed;
    // Window and App commands outside that list, such as FileQuit, count as handled without asking
    // for a hook.
    return true;
}

// The check of handlers must come last, since it judges what the earlier steps enabled. For
// example, with changed contents but no pane, the window step enables FileSave, and the check
// turns it off again because a forwarded command needs a pane.
void EnableMenuItemsPass(MenuModel &menu, const WindowMenuState &state)
{
    menu.resetEnabling();
    EnableMenuItemsApp(menu);
    EnableMenuItemsWindow(menu, state);
    // No item may be enabled and do nothing.
    for (const CommandInfo &c : commandTable())
        if (menu.isEnabled(c.name) && !commandHasHandler(c.name, state.current))
            menu.setEnabled(c.name, false);
}

// No pane is consulted here, so the caller has to say whether there is a next match to go to.
// Nothing runs after these lines to take an item back.
void EnableMenuItemsFindWindow(MenuModel &menu, bool findNext)
{
    menu.resetEnabling();
    EnableMenuItemsApp(menu);
    menu.setEnabled(QStringLiteral("FileClose"), true);
    menu.setEnabled(QStringLiteral("FindFindNext"), findNext);
    menu.setEnabled(QStringLiteral("WinFindF"), true);
}

// Gives the menu command that a toolbar tag stands for. An empty string means the tag is not
// forwarded, so test for it before using the result as a command name.
QString toolbarForwardedCommand(qint64 tag)
{
    switch (tag) {
    case TagSave:
        return QStringLiteral("FileSave");
    case TagSaveAs:
        return QStringLiteral("FileSaveAs");
    case TagPrint:
        return QStringLiteral("FilePrint");
    default:
        return {};
    }
}

// Saving depends on the changed flag alone, while saving under another name and printing depend on
// the kind of pane and ignore that flag.
bool toolbarTagEnabled(qint64 tag, bool contentsChanged, PaneKind currentKind)
{
    switch (tag) {
    case TagSave:
        return contentsChanged;
    case TagSaveAs:
    case TagPrint:
        return currentKind == PaneBoard || currentKind == PaneBinder;
    case TagFindFile:
    case TagSearchOverflow:
        return false;
    // Tags not named above are enabled, so a new one that depends on some state needs its own
    // case.
    default:
        return true;
    }
}

} // namespace pinloft
