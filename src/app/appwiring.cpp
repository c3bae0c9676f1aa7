/*
 * Joins the lower layers to the services above them by handing over callbacks. Start-up fills a
 * local set of hooks and passes it to InitApp, while the second function stores lambdas for later
 * use. None of the lambdas captures anything, so they keep no reference to start-up's locals.
 */
#include "app/appwiring.h"

#include "common/appsettings.h"
#include "app/docopen.h"
#include "document/page/documentheader.h"
#include "common/filetypes.h"
#include "common/menutable.h"
#include "common/preffolder.h"
#include "app/recent.h"
#include "app/startup.h"
#include "document/draw/fontlist.h"
#include "common/userinteraction.h"
#include "document/page/pagechooser.h"
#include "output/tablefile.h"
#include "platform/container.h"

namespace pinloft {

void AppInitApp()
{
    StartupHooks startup;
    // The find-in-files window item shows only while that window is used.
    startup.initMenu = [] { MainMenuBar().setVisible(QStringLiteral("WinFindF"), false); };
    // The cache setting is read when the hook runs, not when it is assigned, so a value loaded in
    // between is the one used.
    startup.initFontList = [] {
        FontList::InitFontList(gPrefFolderPath(), gAppSettings().gPref2[pref2::NoFontCache]);
    };
    InitApp(startup);
}

void installApplicationHooks()
{
    installTableFileDrawer();
    // The recent items open through the one road of every opener.
    gRecentList().opener = [](const QString &kind, const DocumentFile &file) { DocOpen2(kind, file); };
    setContainerHeaderReader([](const QString &item) -> std::optional<QByteArray> {
        const std::optional<container::Volume> volume = container::Volume::open(item);
        return volume ? volume->child(QStringLiteral("header")) : std::nullopt;
    });
    // The documents' own choosers (a missing link target, Save As) speak in file type names.
    setFileChooser([](const FileChooserRequest &asked) {
        const FileTypes::DialogFilter filter = FileTypes::dialogFilter(asked.filter);
        FileRequest request;
        // Saving is tested first, so a save request stays one whatever its filter. After that, the
        // filter "special/folder" turns even a plain open request into a folder choice.
        request.mode = asked.mode == FileChooserRequest::Mode::SaveFile ? FileRequest::Mode::SaveFile
                       : asked.mode == FileChooserRequest::Mode::OpenFolder || asked.filter == u"special/folder"
                           ? FileRequest::Mode::OpenFolder
                           : FileRequest::Mode::OpenFile;
        request.parent = asked.parent;
        request.nameFilters = filter.nameFilters;
        request.bundleExtensions = filter.bundleExtensions;
        request.defaultSuffix = filter.defaultSuffix;
        request.initialFolder = asked.initialFolder;
        request.suggestedName = asked.suggestedName;
        return gUi().chooseFile(request);
    });
}

} // namespace pinloft
