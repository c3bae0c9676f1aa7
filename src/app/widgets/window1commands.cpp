// The main window's own commands: name and handler, in menu order.
#include "app/widgets/pagesetupsheet.h"
#include "app/shellhooks.h"
#include "app/widgets/maintoolbar.h"
#include "app/widgets/window1.h"
#include "common/menutable.h"

namespace pinloft {

// Gives the one table that links each command name to its handler. The handlers capture nothing:
// each gets the window to act on and a number, which only FileRecentItem uses, as the index of the
// chosen item. Since the table stores no window, it can serve whichever one is passed in.
const std::vector<Window1::WindowCommand> &Window1::windowCommands()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. gShellHooks() is asked inside the lambdas, when a command runs, so a hook set after
    // the table was built is still found.
    static const std::vector<WindowCommand> commands{
        {"FileNew", [](Window1 &, qint64) { callHook("DocOpen2", gShellHooks().DocOpen2, QStringLiteral("doc"), DocumentFile{}); }},
        {"FileOpen", [](Window1 &, qint64) { callHook("DocOpen", gShellHooks().DocOpen); }},
        {"FileOpenBind", [](Window1 &, qint64) { callHook("DocOpenBind", gShellHooks().DocOpenBind); }},
        {"FileInport", [](Window1 &, qint64) { callHook("DocOpenInport", gShellHooks().DocOpenInport); }},
        {"FileRecentItem", [](Window1 &, qint64 index) { callHook("FileRecentItem", gShellHooks().FileRecentItem, index); }},
        {"FileRecentClear", [](Window1 &, qint64) { callHook("MenuClearRecent", gShellHooks().MenuClearRecent); }},
        {"FileClose", [](Window1 &w, qint64) { w.CloseFile(w.m_book.pDocIdxCurrent); }},
        {"FilePageSetup", [](Window1 &w, qint64) { PageSetup(&w); }},
        {"FindFindFile", [](Window1 &w, qint64) { w.GenWinFindF(); }},
        {"WinPrevTab", [](Window1 &w, qint64) { w.ChangeTab(-1); }},
        {"WinNextTab", [](Window1 &w, qint64) { w.ChangeTab(1); }},
        {"WinFindF", [](Window1 &w, qint64) { w.showFindWindow(); }},
        {"WinCollapse", [](Window1 &w, qint64) { w.showMinimized(); }},
        {"WinZoom", [](Window1 &w, qint64) { w.isMaximized() ? w.showNormal() : w.showMaximized(); }},
        {"WinReset", [](Window1 &w, qint64) { w.ResetWinGeo(); }},
        {"ViewAppear",
         [](Window1 &w, qint64) {
             // The caption is chosen after the switch and names the next action: a visible bar
             // becomes hidden, and the menu then offers to show it.
             w.m_toolbar->setVisible(!w.m_toolbar->isVisible());
             MainMenuBar().setText(QStringLiteral("ViewAppear"), w.m_toolbar->isVisible()
                                                                     ? QStringLiteral("ツールバーを隠す")
                                                                     : QStringLiteral("ツールバーを表示"));
         }},
        {"ViewCustomize", [](Window1 &w, qint64) { w.m_toolbar->customize(); }},
    };
    return commands;
}

} // namespace pinloft
