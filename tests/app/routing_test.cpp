/*
 * Checks how commands and keys reach the pane in front, and how a pass over the menu decides which
 * items are enabled. FakePane objects take the place of the tabs: the tests call the routing
 * functions on them, then read the pane's notes or the menu's state. The passes also depend on
 * globals, namely the service hooks, the application settings and the recent list, so a value left
 * over from one test can change the result of another.
 */
#include "common/appsettings.h"
#include "app/commandrouting.h"
#include "common/menutable.h"
#include "app/recent.h"
#include "app/shellhooks.h"
#include "routing_fakes.h"

#include <gtest/gtest.h>

using namespace pinloft;
using pinloft::test::FakePane;

TEST(Routing, CommandsByTabKind)
{
    struct Case {
        PaneKind kind;
        const char *command;
        const char *reaches;  // what the pane records; empty: dropped
    };
    // A board gets its commands through actionMenu. A binder gets undo and redo through
    // actionMenuFnc, hence "fnc:", and the rest of its commands here through actionMenu. The find
    // pane and PaneNone are sent nothing.
    const std::vector<Case> cases{
        {PaneBoard, "FileSave", "menu:FileSave"},       {PaneBoard, "EditUndo", "menu:EditUndo"},
        {PaneBoard, "DocNewText", "menu:DocNewText"},   {PaneBinder, "FileSave", "menu:FileSave"},
        {PaneBinder, "EditUndo", "fnc:EditUndo"},       {PaneBinder, "EditRedo", "fnc:EditRedo"},
        {PaneBinder, "BindRenum", "menu:BindRenum"},    {PaneFind, "FileSave", ""},
        {PaneFind, "DocNewText", ""},                   {PaneNone, "FileSave", ""},
    };
    for (const Case &c : cases) {
        // A new pane for each case, so that its notes hold this one command only.
        FakePane pane(c.kind);
        const QString name = QString::fromLatin1(c.command);
        // The result of findCommand is used unchecked, so a name added to the cases has to be in
        // the command table.
        ASSERT_EQ(findCommand(name)->route, CommandRoute::Forward) << c.command;
        ActionMenuEachDoc(&pane, name);
        EXPECT_EQ(pane.calls.join(u','), QString::fromLatin1(c.reaches)) << c.kind << " " << c.command;
    }
    // With no pane in front the command is refused, not passed on.
    EXPECT_FALSE(ActionMenuEachDoc(nullptr, QStringLiteral("FileSave")));
}

TEST(Routing, ClipboardAnswersAndKeys)
{
    FakePane board(PaneBoard);
    // The board's own answer is what the caller gets back: true here, false after the change
    // below.
    board.fncAnswer = true;
    EXPECT_TRUE(ActionMenuEachDocFnc(&board, QStringLiteral("EditCopy")));
    board.fncAnswer = false;  // e.g. its text editor is open: the text field takes the command
    EXPECT_FALSE(ActionMenuEachDocFnc(&board, QStringLiteral("EditCut")));
    FakePane binder(PaneBinder);
    // The binder is asked too and answers false, its default; the note it took is checked further
    // down.
    EXPECT_FALSE(ActionMenuEachDocFnc(&binder, QStringLiteral("EditPaste")));
    FakePane find(PaneFind);
    EXPECT_FALSE(ActionMenuEachDocFnc(&find, QStringLiteral("EditPaste")));
    // The find pane is not even asked, unlike the binder, although both give the caller false.
    EXPECT_TRUE(find.calls.isEmpty());
    EXPECT_FALSE(ActionMenuEachDocFnc(nullptr, QStringLiteral("EditPaste")));

    EXPECT_TRUE(ActionKeyDownEachDoc(&board, QStringLiteral("\x1b")));
    // A binder takes keys too (its delete keys); the find panel none.
    EXPECT_TRUE(ActionKeyDownEachDoc(&binder, QStringLiteral("\x7f")));
    EXPECT_TRUE(binder.calls.contains(QStringLiteral("fnc:EditPaste")));
    EXPECT_TRUE(binder.calls.contains(QStringLiteral("key:\x7f")));
    EXPECT_FALSE(ActionKeyDownEachDoc(&find, QStringLiteral("\x7f")));
    EXPECT_TRUE(find.calls.isEmpty());

    // The find pane moves to its next hit by showNextText, while a board receives the same request
    // as an ordinary menu command.
    FindNextAction(&find, QStringLiteral("FindFindNext"));
    EXPECT_EQ(find.calls, QStringList{QStringLiteral("next")});
    FindNextAction(&board, QStringLiteral("FindFindNext"));
    EXPECT_TRUE(board.calls.contains(QStringLiteral("menu:FindFindNext")));
}

namespace {
// The enabled state of a few items after one pass.
QString enabledOf(const MenuModel &menu)
{
    // One character for each item in the order of the list, '1' for enabled. The expected strings
    // of the table below count on this order.
    QString s;
    for (const char *n : {"FileSave", "FileClose", "WinPrevTab", "WinNextTab", "FindFindNext", "FileNew",
                          "FileExportPDF", "FindFindFile", "EditUndo"})
        s += menu.isEnabled(QString::fromLatin1(n)) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}
} // namespace

TEST(Routing, EnablingTable)
{
    // The neighbours that carry out New and Find in files are there.
    gShellHooks() = ShellHooks{};
    // The hook does nothing when called; the pass only has to find it set.
    gShellHooks().DocOpen2 = [](const QString &, const DocumentFile &) {};
    FakePane board(PaneBoard);
    board.enables = {QStringLiteral("FileClose"), QStringLiteral("EditUndo")};
    FakePane find(PaneFind);
    FakePane findWithHit(PaneFind);
    // This alone sets the pane apart from the other find pane, and it is what lights FindFindNext.
    findWithHit.findNext = true;
    struct Case {
        Pane *pane;
        bool changed;
        qint64 tabs, current;
        bool folder;
        const char *expected;  // Save Close Prev Next FindNext New PDF FindFile Undo
    };
    // In the third row, for example, Save is off as nothing changed, both tab steps are on with
    // three tabs, and the folder lights FindFindFile. The next two rows differ only in the current
    // tab, 3 and 2, and expect the same string: stepping goes round, so no position is an end.
    const std::vector<Case> cases{
        {nullptr, false, 0, 0, false, "000001000"},
        {&board, true, 1, 1, false, "110001101"},
        {&board, false, 3, 1, true, "011101111"},
        {&board, false, 3, 3, false, "011101101"},
        {&board, false, 3, 2, false, "011101101"},
        {&find, false, 2, 2, false, "011101000"},
        {&findWithHit, false, 2, 1, true, "011111010"},
    };
    for (const Case &c : cases) {
        // An empty string stands for no folder, and FindFindFile is then off.
        gAppSettings().gPrefS[19] = c.folder ? QStringLiteral("/docs") : QString();
        // A new menu for each case keeps one case's state out of the next.
        MenuModel menu;
        EnableMenuItemsPass(menu, WindowMenuState{c.changed, c.pane, c.tabs, c.current, false});
        EXPECT_EQ(enabledOf(menu), QString::fromLatin1(c.expected))
            << "tabs " << c.tabs << " current " << c.current;
    }
    // The hooks are global, so the empty DocOpen2 must not outlive this test.
    gShellHooks() = ShellHooks{};
}

TEST(Routing, NoItemIsEnabledWithoutAHandler)
{
    // A service that went missing: the command that needs it is disabled.
    gShellHooks() = ShellHooks{};
    // A default ShellHooks comes with DocOpen set; emptying it takes away just this one service.
    gShellHooks().DocOpen = {};
    gAppSettings().gPrefS[19] = QStringLiteral("/docs");
    FakePane board(PaneBoard);
    MenuModel menu;
    EnableMenuItemsPass(menu, WindowMenuState{false, &board, 1, 1, false});
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("FileOpen")));
    // The key assignment window needs no service: enabled, in the find window too.
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("HelpKey")));
    EnableMenuItemsFindWindow(menu, false);
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("HelpKey")));
    // A pane that handles nothing: its automatic items go dark too.
    struct ViewOnly : FakePane {
        ViewOnly() : FakePane(PaneBoard) {}
        // Refuses every command although its kind is still the board, so the kind alone cannot
        // keep the items on.
        bool handlesCommand(const QString &) const override { return false; }
    } view;
    EnableMenuItemsPass(menu, WindowMenuState{false, &view, 1, 1, false});
    for (const char *name : {"FileExportPDF", "DocNewFigLine", "FileSaveAs"})
        EXPECT_FALSE(menu.isEnabled(QString::fromLatin1(name))) << name;
    // The same menu goes through another pass: items darkened for the last pane must come back for
    // one that handles them.
    EnableMenuItemsPass(menu, WindowMenuState{false, &board, 1, 1, false});
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("FileExportPDF")));

    // The program's own services are there from the start.
    gShellHooks() = ShellHooks{};
    EnableMenuItemsPass(menu, WindowMenuState{false, &board, 1, 1, false});
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("FileOpen")));
    // Every item the bar enables has someone behind it.
    for (const CommandInfo &c : commandTable())
        if (menu.isEnabled(c.name))
            EXPECT_TRUE(commandHasHandler(c.name, &board)) << c.name.toStdString();
    gShellHooks() = ShellHooks{};
    gAppSettings().gPrefS[19].clear();
}

TEST(Routing, EnablingStartsFromAutomaticStateEachPass)
{
    // One menu serves all the passes, because the test is about what a pass leaves behind for the
    // next.
    MenuModel menu;
    FakePane board(PaneBoard);
    board.enables = {QStringLiteral("EditUndo")};
    EnableMenuItemsPass(menu, WindowMenuState{false, &board, 1, 1, false});
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("EditUndo")));
    // The pane can only switch items on, so the pass itself has to turn EditUndo off again.
    board.enables.clear();
    // The last field, true here, is what shows WinReset; the later pass with false hides it again.
    EnableMenuItemsPass(menu, WindowMenuState{false, &board, 1, 1, true});
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("EditUndo")));
    EXPECT_TRUE(menu.isVisible(QStringLiteral("WinReset")));
    // A hidden item has to come out of the pass disabled as well.
    menu.setVisible(QStringLiteral("WinFindF"), false);
    EnableMenuItemsPass(menu, WindowMenuState{false, &board, 1, 1, false});
    EXPECT_FALSE(menu.isVisible(QStringLiteral("WinReset")));
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("WinFindF")));
}

// Clearing the recent items is offered only while there is one to clear.
TEST(Routing, ClearingRecentItemsNeedsAnItem)
{
    MenuModel menu;
    // A reference to the program's own list, so the changes below are seen by the pass.
    std::vector<RecentEntry> &list = gRecentList().pRecentDict;
    // A copy, put back at the end, so that later tests find the list as it was.
    const std::vector<RecentEntry> kept = list;
    for (const bool empty : {true, false}) {
        list.clear();
        if (!empty)
            list.push_back({QStringLiteral("/docs/a.pnlds"), QStringLiteral("a"), QString()});
        EnableMenuItemsPass(menu, WindowMenuState{false, nullptr, 0, 0, false});
        EXPECT_EQ(menu.isEnabled(QStringLiteral("FileRecentClear")), !empty);
    }
    list = kept;
}

TEST(Routing, ToolbarTags)
{
    EXPECT_EQ(toolbarForwardedCommand(TagSave), QStringLiteral("FileSave"));
    EXPECT_EQ(toolbarForwardedCommand(TagSaveAs), QStringLiteral("FileSaveAs"));
    EXPECT_EQ(toolbarForwardedCommand(TagPrint), QStringLiteral("FilePrint"));
    // An empty answer marks a tag that is not forwarded as a menu command.
    EXPECT_TRUE(toolbarForwardedCommand(TagNew).isEmpty());
    // Save follows the flag in the second argument and not the pane: on with PaneNone when it is
    // true, off with a board when it is false.
    EXPECT_TRUE(toolbarTagEnabled(TagSave, true, PaneNone));
    EXPECT_FALSE(toolbarTagEnabled(TagSave, false, PaneBoard));
    EXPECT_TRUE(toolbarTagEnabled(TagPrint, false, PaneBinder));
    EXPECT_FALSE(toolbarTagEnabled(TagSaveAs, false, PaneFind));
    // Stays off even where Save would be on, with the flag set and a board in front.
    EXPECT_FALSE(toolbarTagEnabled(TagSearchOverflow, true, PaneBoard));
    EXPECT_TRUE(toolbarTagEnabled(TagPref, false, PaneNone));
}
