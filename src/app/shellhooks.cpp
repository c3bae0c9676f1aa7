/*
 * Binds the main window's services to the program's own functions and keeps them in one shared
 * set. Code such as the quit sequence fetches that set through gShellHooks and runs its members
 * with callHook, which turns to reportMissingHook when a member is empty.
 */
#include "app/shellhooks.h"

#include "app/docopen.h"
#include "app/pagesetup.h"
#include "app/preffile.h"
#include "app/recent.h"
#include "app/textcolorfile.h"
#include "common/pathnotation.h"
#include "common/preffolder.h"
#include "document/draw/fontlist.h"

#include <QtGlobal>

namespace pinloft {

// The pinloft:: qualifiers are needed: inside the constructor a bare DocOpen names the member, not
// the function.
ShellHooks::ShellHooks()
    : DocOpen2([](const QString &kind, const DocumentFile &file) { pinloft::DocOpen2(kind, file); }),
      DocOpen([] { pinloft::DocOpen(); }),
      DocOpenBind([] { pinloft::DocOpenBind(); }),
      DocOpenInport([] { pinloft::DocOpenInport(); }),
      OpenRecent([] { gRecentList().OpenRecent(); }),
      FileRecentItem([](qint64 index) { gRecentList().FileRecentItem(index); }),
      MenuClearRecent([] { gRecentList().MenuClearRecent(); }),
      RestorePrevious([] { pinloft::RestorePrevious(); }),
      SavePrevious([] { pinloft::SavePrevious(); }),
      SaveRecent([] { gRecentList().SaveRecent(); }),
      classifyOpenedPath([](const DocumentFile &file) { return pinloft::classifyOpenedPath(file); }),
      // The window's geometry is already in gPref2 when these run.
      WritePref([] { SavePrefContent(); }),
      SavePinfo([] { pinloft::SavePinfo(); }),
      SaveFontList([] {
          // Wait first, so the list isn't saved while its thread is still at work.
          FontList::waitForFontListThread();
          FontList::SaveFontList(gPrefFolderPath());
      }),
      SaveClr([] { pinloft::SaveClr(); }),
      asAbsPosix([](const QString &stored) { return pinloft::asAbsPosix(stored); })
{
}

// Built on the first call and returned by reference, so a replaced member is seen by every later
// caller.
ShellHooks &gShellHooks()
{
    static ShellHooks hooks;
    return hooks;
}

void reportMissingHook(const char *name)
{
#ifdef QT_NO_DEBUG
    // Returns to the caller, so a quit goes on to its remaining writes.
    qWarning("The service \"%s\" is missing; the command does nothing.", name);
#else
    qFatal("The service \"%s\" is missing.", name);
#endif
}

} // namespace pinloft
