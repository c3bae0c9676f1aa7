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
    callHook("SavePrevious", h.SavePrevious);
    callHook("SaveRecent", h.SaveRecent);
    return false;
}

bool AppCloseApp(const std::vector<Pane *> &panesInTabOrder, const std::function<void()> &storeGeometry)
{
    if (CloseAppPanes(panesInTabOrder))
        return true;
    const ShellHooks &h = gShellHooks();
    if (storeGeometry)
        storeGeometry();
    callHook("WritePref", h.WritePref);
    callHook("SavePinfo", h.SavePinfo);
    callHook("SaveFontList", h.SaveFontList);
    callHook("SaveClr", h.SaveClr);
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
