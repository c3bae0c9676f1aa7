/*
 * Fills the template chooser and creates new documents in a binder folder. A new document starts
 * as a Page in memory, given either the application's defaults or the content of a template from
 * the same folder. That page is then saved in template form and stamped with creator and type
 * codes. Both refusals return before the save.
 */
#include "binder/bindernew.h"

#include "common/appsettings.h"
#include "common/docprefs.h"
#include "common/filenames.h"
#include "common/filetypes.h"
#include "common/printdialog.h"
#include "binder/bindersave.h"
#include "common/cautiondlg.h"
#include "common/platformhelpers.h"
#include "common/typecodes.h"
#include "document/page/page.h"

#include <QDir>
#include <QFileInfo>

namespace pinloft {

NewDocumentChoices gNewDocumentChoices(const BinderModel &model)
{
    NewDocumentChoices choices;
    for (qint64 p = 1; p <= model.pCIcnt; ++p) {
        const BinderEntry &e = model.at(p);
        if (e.kind != QLatin1String("doc"))
            continue;
        // The size before the append is the index of the row about to be added. A later selected
        // document overwrites an earlier one: with the second and third of three selected, the
        // result is 2.
        if (e.selected)
            choices.preselected = choices.rows.size();
        choices.rows.append(e.name);
    }
    if (choices.preselected < 0 && !choices.rows.isEmpty())
        choices.preselected = 0;
    return choices;
}

QString gNewDocumentName(const QString &typed)
{
    // The binder lists a package by its extension: a name without it would be written and
    // never shown.
    const QString extension = FileTypes::PanelDs().extensions;
    // An empty name is returned as it is, not turned into a bare extension. Another extension is
    // kept and added to: "memo.txt" becomes "memo.txt.pnlds".
    if (typed.isEmpty() || gSameText("." + gExtractExtn(typed), extension))
        return typed;
    return typed + extension;
}

NewDocumentResult GenFileNewDlg3(const QString &folder, const QString &typed, const QString &templ)
{
    const QDir dir(folder);
    const QString name = gNewDocumentName(typed);
    const QString target = dir.filePath(name);
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to count
    // that name as taken.
    if (!gBinderNameUsable(typed) || QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        gCautionDlg1(nullptr, QStringLiteral("この名前では書類を作成できません。"),
                     QStringLiteral("空の名前、「/」を含む名前、既にある書類の名前は使えません。"));
        return NewDocumentResult::NameRefused;
    }
    Page page;
    page.InitApp();
    if (templ.isEmpty()) {
        const AppSettings &app = gAppSettings();
        page.pPref2[docpref2::PaneLeft] = 29;
        page.pPref2[docpref2::PaneTop] = 48;
        // Under any other SizeMode the page keeps the sheet size it already has.
        if (app.gPref[pref::SizeMode] == 0) {
            qint64 w = 0;
            qint64 h = 0;
            if (gGetPaperSize(gPrintDialog().printInfo, w, h)) {
                page.pPref[docpref::Paper] = app.gPref[pref::Paper];
            } else {
                page.pPref[docpref::Paper] = 0;
                page.pPref[docpref::SizeMode] = 1;
            }
            page.pPref[docpref::SheetWidth] = w;
            page.pPref[docpref::SheetHeight] = h;
        }
        // Derived from the sheet size, so this must follow the block above: a sheet of 800 by 600
        // gives a pane of 815 by 640.
        page.pPref2[docpref2::PaneWidth] = page.pPref[docpref::SheetWidth] + 15;
        page.pPref2[docpref2::PaneHeight] = page.pPref[docpref::SheetHeight] + 40;
        page.pPref2[docpref2::Separator] = 150;
    } else {
        const QString source = dir.filePath(templ);
        if (!gBinderNameUsable(templ) || !QFileInfo::exists(source)) {
            gCautionDlg1(nullptr, QStringLiteral("テンプレートの書類が見つかりません。"), templ);
            return NewDocumentResult::TemplateMissing;
        }
        page.pIdxPath = source;
        page.LoadContent();
    }
    if (!page.SaveAsTmpl(target))
        return NewDocumentResult::WriteFailed; // the document reported it
    // The codes are set on the saved package, so this has to come after the save.
    FolderItemEx::gSetCreator(target, QStringLiteral("qWv4"));
    FolderItemEx::gSetType(target, QStringLiteral("Pnl2"));
    return NewDocumentResult::Made;
}

} // namespace pinloft
