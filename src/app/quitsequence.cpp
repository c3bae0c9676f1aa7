#include "app/quitsequence.h"

#include "app/shellhooks.h"
#include "common/userinteraction.h"
#include "platform/filetree.h"

namespace pinloft {

namespace {

void writeOpenDocuments()
{
    const ShellHooks &h = gShellHooks();
    callHook("SavePrevious", h.SavePrevious);
    callHook("SaveRecent", h.SaveRecent);
}

void writeSettings(const std::function<void()> &storeGeometry)
{
    const ShellHooks &h = gShellHooks();
    if (storeGeometry)
        storeGeometry();
    callHook("WritePref", h.WritePref);
    callHook("SavePinfo", h.SavePinfo);
    callHook("SaveFontList", h.SaveFontList);
    callHook("SaveClr", h.SaveClr);
}

// The old contents of documents saved in this session are removed on threads of their own;
// the program ends only once they are gone, so that none is left beside its document.
void waitForOldContents()
{
    filetree::waitForRemovals();
}

} // namespace

bool CloseAppPanes(const std::vector<Pane *> &panesInTabOrder)
{
    for (Pane *pane : panesInTabOrder) {
        if (!pane)
            continue;
        const PaneKind kind = pane->paneKind();
        if ((kind == PaneBoard || kind == PaneBinder) && pane->closeWin())
            return true;
    }
    writeOpenDocuments();
    return false;
}

bool AppCloseApp(const std::vector<Pane *> &panesInTabOrder, const std::function<void()> &storeGeometry)
{
    if (CloseAppPanes(panesInTabOrder))
        return true;
    writeSettings(storeGeometry);
    waitForOldContents();
    return false;
}

void AppWriteFiles(const std::function<void()> &storeGeometry)
{
    writeOpenDocuments();
    writeSettings(storeGeometry);
    waitForOldContents();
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
