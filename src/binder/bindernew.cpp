#include "binder/bindernew.h"

#include "common/appsettings.h"
#include "common/printdialog.h"
#include "binder/bindersave.h"
#include "common/cautiondlg.h"
#include "common/platformhelpers.h"
#include "common/typecodes.h"
#include "document/page.h"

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
        if (e.selected)
            choices.preselected = choices.rows.size();
        choices.rows.append(e.name);
    }
    if (choices.preselected < 0 && !choices.rows.isEmpty())
        choices.preselected = 0;
    return choices;
}

NewDocumentResult GenFileNewDlg3(const QString &folder, const QString &name, const QString &templ)
{
    const QDir dir(folder);
    const QString target = dir.filePath(name);
    if (!gBinderNameUsable(name) || QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        gCautionDlg1(nullptr, QStringLiteral("この名前では書類を作成できません。"),
                     QStringLiteral("空の名前、「/」を含む名前、既にある書類の名前は使えません。"));
        return NewDocumentResult::NameRefused;
    }
    Page page;
    page.InitApp();
    if (templ.isEmpty()) {
        const AppSettings &app = gAppSettings();
        page.pPref2[1] = 29;
        page.pPref2[2] = 48;
        if (app.gPref[31] == 0) {
            qint64 w = 0;
            qint64 h = 0;
            if (gGetPaperSize(gPrintDialog().printInfo, w, h)) {
                page.pPref[5] = app.gPref[30];
            } else {
                page.pPref[5] = 0;
                page.pPref[33] = 1;
            }
            page.pPref[3] = w;
            page.pPref[4] = h;
        }
        page.pPref2[3] = page.pPref[3] + 15;
        page.pPref2[4] = page.pPref[4] + 40;
        page.pPref2[5] = 150;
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
    FolderItemEx::gSetCreator(target, QStringLiteral("qWv4"));
    FolderItemEx::gSetType(target, QStringLiteral("Pnl2"));
    return NewDocumentResult::Made;
}

} // namespace pinloft
