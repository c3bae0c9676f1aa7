/*
 * Builds a save-file request from the stored document folder and the tab title, then passes the
 * chooser's answer back unchanged, so a cancel reaches the caller as an empty optional.
 */
#include "document/exportfile.h"

#include "common/appsettings.h"
#include "document/headerfooter.h"
#include "document/linkresolve.h"
#include "document/pagechooser.h"

namespace pinloft {

std::optional<QString> chooseExportFile(const QString &fileType, const QString &tabTitle, QObject *parent)
{
    FileChooserRequest request;
    request.mode = FileChooserRequest::Mode::SaveFile;
    request.parent = parent;
    request.filter = fileType;
    request.initialFolder = linkNativePath(gAppSettings().gPrefS[prefS::DocumentFolder]);
    request.suggestedName = nameWithoutExtension(tabTitle);
    return gChooseFile(request);
}

} // namespace pinloft
