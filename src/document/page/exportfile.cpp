/*
 * Asks where an export should be saved: the start folder comes from the application setting or the
 * document's place, the suggested name from the tab title, and both go into one chooser request.
 */
#include "document/page/exportfile.h"

#include "common/appsettings.h"
#include "document/page/headerfooter.h"
#include "document/page/linkresolve.h"
#include "document/page/pagechooser.h"
#include "platform/nativename.h"

namespace pinloft {

QString saveStartFolder(const QString &documentPath)
{
    // A setting that yields no absolute path comes back empty here and so counts as unset.
    const QString documents = linkNativePath(gAppSettings().gPrefS[prefS::DocumentFolder]);
    if (!documents.isEmpty() || documentPath.isEmpty())
        return documents;
    return nativename::folderOf(documentPath);
}

std::optional<QString> chooseExportFile(const QString &fileType, const QString &tabTitle, QObject *parent,
                                        const QString &documentPath)
{
    FileChooserRequest request;
    request.mode = FileChooserRequest::Mode::SaveFile;
    request.parent = parent;
    request.filter = fileType;
    request.initialFolder = saveStartFolder(documentPath);
    request.suggestedName = nameWithoutExtension(tabTitle);
    return gChooseFile(request);
}

} // namespace pinloft
