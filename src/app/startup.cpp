/*
 * Runs the start-up steps one after another and, at quitting, the saves. InitApp passes each step
 * through runStep, which stops an exception at the step that threw it, so control goes on to the
 * next. A quit request goes through Event_CancelClose to CloseApp, and true from either means the
 * program stays open.
 */
#include "app/startup.h"

#include "common/appsettings.h"
#include "common/globals.h"
#include "common/preffolder.h"
#include "app/pagesetup.h"
#include "app/startupfont.h"
#include "document/undo/undofolder.h"
#include "app/textcolorfile.h"
#include "common/trace.h"
#include "common/userinteraction.h"
#include "platform/writeleftovers.h"

#include <exception>

namespace pinloft {

namespace {

void runStep(const StartupHooks &hooks, const char *name, const std::function<void()> &step)
{
    try {
        // Called inside the try as well: when onStep throws, the failure is traced under this
        // step's name and the step itself is skipped.
        if (hooks.onStep)
            hooks.onStep(name);
        // A hook left empty still has its name reported; calling an empty std::function would
        // throw.
        if (step)
            step();
    } catch (const std::exception &e) {
        TRACE(QStringLiteral("start-up step %1 failed: %2").arg(QLatin1String(name), QString::fromLocal8Bit(e.what())));
    } catch (...) {
        TRACE(QStringLiteral("start-up step %1 failed").arg(QLatin1String(name)));
    }
}

} // namespace

void InitVal()
{
    gGetOSInfo();
    gDefFont = GetSystemFont();
    // Must follow the line that sets gDefFont, which it reads as one of the families that may need
    // a substitute.
    preferProportionalJapanese();
}

void InitApp(const StartupHooks &hooks)
{
    runStep(hooks, "TickCount", [] { gTickCount(); }); // starts the program's tick clock
    runStep(hooks, "GetOSInfo", gGetOSInfo);
    runStep(hooks, "InitVal", InitVal);
    runStep(hooks, "InitColor", InitColor);
    runStep(hooks, "InitColorTxt", InitColorTxt);
    runStep(hooks, "InitColorBG", InitColorBG);
    runStep(hooks, "InitColorChip", InitColorChip);
    runStep(hooks, "InitDefaults", InitDefaults);
    runStep(hooks, "InitMenu", hooks.initMenu);
    runStep(hooks, "InitPref", InitPref);
    runStep(hooks, "InitPref2", InitPref2);
    runStep(hooks, "LoadPref", LoadPref);
    runStep(hooks, "InitUndoFolder", InitUndoFolder);
    // A program ended in the middle of writing its files (a second TERM at a logout) leaves
    // their fresh copies.
    runStep(hooks, "RemoveWriteLeftovers", [] {
        if (gPrefFolderExists())
            durable::removeWriteLeftovers(gPrefFolderPath());
    });
    runStep(hooks, "InitFontList", hooks.initFontList);
    runStep(hooks, "LoadClr", LoadClr);
    runStep(hooks, "OpenPinfo", OpenPinfo);
}

bool CloseApp(const QuitHooks &hooks)
{
    // Without this hook nothing can refuse, and the saves go ahead.
    if (hooks.closeMainWindow && hooks.closeMainWindow())
        return true;
    SavePref(hooks.mainWindow);
    SavePinfo();
    if (hooks.saveFontList)
        hooks.saveFontList();
    SaveClr();
    return false;
}

bool Event_CancelClose(const QuitHooks &hooks)
{
    if (gAppMenuDsbl()) {
        gUi().beep();
        return true;
    }
    return CloseApp(hooks);
}

} // namespace pinloft
