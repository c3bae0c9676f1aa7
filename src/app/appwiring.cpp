#include "app/appwiring.h"

#include "common/appsettings.h"
#include "app/docopen.h"
#include "common/filetypes.h"
#include "app/headercheck.h"
#include "common/menutable.h"
#include "app/pagesetup.h"
#include "app/preffile.h"
#include "app/recent.h"
#include "app/shellhooks.h"
#include "app/startup.h"
#include "app/textcolorfile.h"
#include "document/fontlist.h"
#include "common/pathnotation.h"
#include "common/userinteraction.h"
#include "document/pagechooser.h"
#include "output/tablefile.h"
#include "platform/container.h"

namespace pinloft {

void installApplicationHooks()
{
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

    // Document opening and recent items.
    h.DocOpen2 = [](const QString &kind, const QString &path) { DocOpen2(kind, path); };
    h.DocOpen = [] { DocOpen(); };
    h.DocOpenBind = [] { DocOpenBind(); };
    h.DocOpenInport = [] { DocOpenInport(); };
    h.classifyOpenedPath = [](const QString &path) { return classifyOpenedPath(path); };
    RecentList &recent = gRecentList();
    recent.opener = [](const QString &kind, const QString &path) { DocOpen2(kind, path); };
    h.OpenRecent = [&recent] { recent.OpenRecent(); };
    h.FileRecentItem = [&recent](qint64 index) { recent.FileRecentItem(index); };
    h.MenuClearRecent = [&recent] { recent.MenuClearRecent(); };
    h.SaveRecent = [&recent] { recent.SaveRecent(); };
    h.SavePrevious = [] { SavePrevious(); };
    setContainerHeaderReader([](const QString &item) -> std::optional<QByteArray> {
        const std::optional<container::Volume> volume = container::Volume::open(item);
        return volume ? volume->child(QStringLiteral("header")) : std::nullopt;
    });
    h.RestorePrevious = [] { RestorePrevious(); };
    // The documents' own choosers (a missing link target, Save As) speak in file type names.
    setFileChooser([](const FileChooserRequest &asked) {
        const FileTypes::DialogFilter filter = FileTypes::dialogFilter(asked.filter);
        FileRequest request;
        request.mode = asked.mode == FileChooserRequest::Mode::SaveFile ? FileRequest::Mode::SaveFile
                       : asked.mode == FileChooserRequest::Mode::OpenFolder || asked.filter == u"special/folder"
                           ? FileRequest::Mode::OpenFolder
                           : FileRequest::Mode::OpenFile;
        request.parent = asked.parent;
        request.nameFilters = filter.nameFilters;
        request.bundleExtensions = filter.bundleExtensions;
        request.initialFolder = asked.initialFolder;
        request.suggestedName = asked.suggestedName;
        return gUi().chooseFile(request);
    });
}

} // namespace pinloft
