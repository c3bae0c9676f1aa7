/*
 * Runs the folder and start-up document controls of the general page. The choosers ask through
 * gUi() and hand the result to SetDocPopUp1 or SetDocPopUp2, which set path and popup rows
 * together; the clear functions empty the same three values by hand. ChkPaths looks only at the
 * stored start-up path, not at the disk.
 */
#include "prefs/prefgeneral.h"

#include "common/userinteraction.h"

#include <QDir>

namespace pinloft {

void PopupMenu1_Change(PrefDialogFields &f)
{
    f.rows[QStringLiteral("PopupMenu1")] = f.popupRows[QStringLiteral("PopupMenu1")].isEmpty() ? -1 : 0;
}

void SetFolder_Action(PrefDialogFields &f, QObject *window)
{
    FileRequest request;
    request.mode = FileRequest::Mode::OpenFolder;
    request.parent = window;
    std::optional<QString> chosen;
    {
        // The disabler lives only for this block, so it is gone before the fields change.
        AppMenuDisabler modal;
        chosen = gUi().chooseFile(request);
    }
    if (chosen && !chosen->isEmpty())
        SetDocPopUp1(f, QDir::cleanPath(*chosen));
}

void SetFolderClr_Action(PrefDialogFields &f)
{
    f.pRpath.clear();
    f.popupRows[QStringLiteral("PopupMenu1")].clear();
    f.rows[QStringLiteral("PopupMenu1")] = -1;
}

void SetBoard_Action(PrefDialogFields &f, const PrefDlgContext &context, QObject *window)
{
    FileRequest request;
    request.mode = FileRequest::Mode::OpenFile;
    request.parent = window;
    request.nameFilters = context.documentFilters;
    request.bundleExtensions = context.documentBundleExtensions;
    request.initialFolder = f.pRpath;
    std::optional<QString> chosen;
    {
        AppMenuDisabler modal;
        chosen = gUi().chooseFile(request);
    }
    if (!chosen)
        return;
    // A document outside the folder comes back as an empty path, which leaves the popup without
    // rows and makes ChkPaths refuse while RadioButton4 is on.
    SetDocPopUp2(f, relativeStartupPath(f.pRpath, *chosen));
}

void SetBoardClr_Action(PrefDialogFields &f)
{
    f.pDpath.clear();
    f.popupRows[QStringLiteral("PopupMenu2")].clear();
    f.rows[QStringLiteral("PopupMenu2")] = -1;
}

bool ChkPaths(const PrefDialogFields &f, QObject *window)
{
    if (isOn(f, QStringLiteral("RadioButton4")) && f.pDpath.isEmpty()) {
        prefMessage(window, QStringLiteral("ファイルが指定されていません。再設定するかチェックを外して下さい。"));
        return false;
    }
    return true;
}

QString relativeStartupPath(const QString &folder, const QString &document)
{
    if (folder.isEmpty() || document.isEmpty())
        return QString();
    QString base = QDir::cleanPath(folder);
    // The closing slash keeps a sibling out: with folder "/d/docs", "/d/docs/a/b" gives "a/b",
    // while "/d/docs2/b" does not match. The root folder already ends in one.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString path = QDir::cleanPath(document);
    if (!path.startsWith(base) || path.size() == base.size())
        return QString();
    return path.mid(base.size());
}

void prefMessage(QObject *window, const QString &message)
{
    CautionBox box;
    box.parent = window;
    box.buttons = 1;
    box.actionCaption = QStringLiteral("OK");
    box.message = message;
    gUi().caution(box);
}

} // namespace pinloft
