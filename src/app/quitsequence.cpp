#include "app/quitsequence.h"

#include "app/shellhooks.h"
#include "common/userinteraction.h"

namespace pinloft {

bool CloseAppPanes(const std::vector<Pane *> &panesInTabOrder)
{
    for (Pane *pane : panesInTabOrder) {
        if (!pane)
            continue;
        const PaneKind kind = pane->paneKind();
        if ((kind == PaneBoard || kind == PaneBinder) && pane->closeWin())
            return true;
    }
    const ShellHooks &h = gShellHooks();
    callHook(h.SavePrevious);
    callHook(h.SaveRecent);
    callHook(h.PartsCloseWin);
    return false;
}

bool AppCloseApp(const std::vector<Pane *> &panesInTabOrder, const std::function<void()> &storeGeometry)
{
    if (CloseAppPanes(panesInTabOrder))
        return true;
    const ShellHooks &h = gShellHooks();
    if (storeGeometry)
        storeGeometry();
    callHook(h.WritePref);
    callHook(h.SavePinfo);
    callHook(h.SaveFontList);
    callHook(h.SaveClr);
    return false;
}

bool AppEventCancelClose(const std::vector<Pane *> &panesInTabOrder, const std::function<void()> &storeGeometry)
{
    if (gAppMenuDsbl()) {
        gUi().beep();
        return true;
    }
    return AppCloseApp(panesInTabOrder, storeGeometry);
}

} // namespace pinloft
