#include "app/appwiring.h"

#include "app/appsettings.h"
#include "app/menutable.h"
#include "app/pagesetup.h"
#include "app/preffile.h"
#include "app/shellhooks.h"
#include "app/startup.h"
#include "app/textcolorfile.h"
#include "common/fontlist.h"
#include "common/pathnotation.h"
#include "document/drawpage.h"
#include "output/tablefile.h"

namespace pinloft {

void installApplicationHooks()
{
    installDrawCanvas2();
    installTableFileDrawer();

    ShellHooks &h = gShellHooks();
    h.AppInitApp = [] {
        StartupHooks startup;
        // The find-in-files window item shows only while that window is used.
        startup.initMenu = [] { MainMenuBar().setVisible(QStringLiteral("WinFindF"), false); };
        startup.initFontList = [] {
            FontList::InitFontList(gPrefFolderPath(), gAppSettings().gPref2[8]);
        };
        InitApp(startup);
    };
    // The window's geometry is already in gPref2 when these run.
    h.WritePref = [] { SavePrefContent(); };
    h.SavePinfo = [] { SavePinfo(); };
    h.SaveFontList = [] {
        FontList::waitForFontListThread();
        FontList::SaveFontList(gPrefFolderPath());
    };
    h.SaveClr = [] { SaveClr(); };
    h.asAbsPosix = [](const QString &stored) { return asAbsPosix(stored); };
}

} // namespace pinloft
