#include "binder/bindercontents.h"

#include "binder/binderpointer.h"
#include "binder/bindersavejournal.h"
#include "binder/binderscan.h"
#include "common/cautiondlg.h"
#include "common/filenames.h"

#include <utility>

namespace pinloft {

qint64 BinderContents::Load(const std::function<bool()> &cancelRequested)
{
    const bool orderChanged = model.pChanged2; // a reload keeps it: the next save still asks
    model.clear();
    model.pChanged2 = orderChanged;
    journal.InitVal();
    if (gRecoverBinderSave(pIdxPath) > 0)
        gCautionDlg1(parent, QStringLiteral("「") + pTitle + QStringLiteral("」フォルダの前回の保存は途中で中断されていました。"),
                     QStringLiteral("すべての書類が表示されるように、書類の名前を保存前または保存後のものにそろえました。"));
    // The caption chooser keeps its row unless the settings file gives one.
    const qint64 captionRow = settings.captionRow;
    settings = BinderSettings::InitPref();
    settings.captionRow = captionRow;
    settings.LoadPref(pIdxPath);
    tellRefusedPrefix();
    return LoadContent(model, pIdxPath, settings.pPrefix, cancelRequested);
}

void BinderContents::tellRefusedPrefix()
{
    const QString refused = std::exchange(settings.refusedPrefix, QString());
    if (refused.isNull() || refused == m_toldPrefix)
        return;
    m_toldPrefix = refused;
    gCautionDlg1(parent, QStringLiteral("非表示とする書類の先頭文字「") + refused + QStringLiteral("」は使えません。"),
                 QStringLiteral("ファイル名に使えない文字が含まれているため、代わりに「") + settings.pPrefix
                     + QStringLiteral("」を使います。"));
}

void BinderContents::reloadPane()
{
    if (hooks.reload)
        hooks.reload();
    else
        Load();
}

void BinderContents::wChanged(bool changed)
{
    pChanged = changed;
    if (hooks.statusSave)
        hooks.statusSave(changed);
}

void BinderContents::ResetIdxItem()
{
    for (qint64 p = 1; p <= model.pCIcnt; ++p) {
        if (model.at(p).live() && model.at(p).selected) {
            model.pCidx = p;
            return;
        }
    }
}

BinderEntry *BinderContents::current()
{
    if (model.pCidx < 1 || model.pCidx > model.pCIcnt || !model.at(model.pCidx).live())
        return nullptr;
    return &model.at(model.pCidx);
}

BinderUndoRecord BinderContents::currentRecord(const QString &key) const
{
    BinderUndoRecord r;
    r.kind = QStringLiteral("page");
    r.no = model.pCId[model.pCidx];
    r.key = key;
    return r;
}

void BinderContents::ItemDelete()
{
    BinderEntry *e = current();
    if (!e)
        return;
    BinderUndoRecord r = currentRecord(QStringLiteral("del"));
    r.before = e->kind;
    r.after = QStringLiteral("del");
    journal.UndoPut({r});
    e->kind = QStringLiteral("del");
    call(hooks.layout);
    call(hooks.refresh);
    wChanged(true);
}

void BinderContents::ChangeName(const QString &name, const QString &comment)
{
    BinderEntry *e = current();
    if (!e)
        return;
    BinderUndoRecord r = currentRecord(QStringLiteral("cngname"));
    r.before1 = e->name;
    r.after1 = name;
    r.before2 = e->item;
    r.after2 = comment;
    journal.UndoPut({r});
    e->name = name;
    e->item = comment;
    call(hooks.refresh);
    wChanged(true);
}

QString gBinderNumberName(qint64 n, const QString &oldName)
{
    QString name = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
    QString body;
    QString extension;
    gExtractBodyAndExtn(oldName, body, extension);
    for (const char *kept : {"pnlds", "pnld", "pnl"})
        if (gSameText(extension, QLatin1String(kept)))
            return name + QLatin1Char('.') + extension;
    return name;
}

void BinderContents::ItemRenum()
{
    if (!gConfirmDlg(parent, QStringLiteral("実行"), QStringLiteral("本当に連番化しますか？"),
                     QStringLiteral("この操作は取り消しできません。")))
        return;
    ItemRenum2();
    call(hooks.layout);
    call(hooks.refresh);
    wChanged(true);
}

void BinderContents::ItemRenum2()
{
    BinderUndoRecord r;
    r.kind = QStringLiteral("page");
    r.no = 0;
    r.key = QStringLiteral("renum");
    for (qint64 i = 1; i <= model.pCIcnt; ++i)
        r.nameB.append(model.pCItem[i].name);
    qint64 n = 1;
    for (qint64 p = 1; p <= model.pCIcnt; ++p) {
        BinderEntry &e = model.at(p);
        if (!e.live() || gBinderHidden(e.name, settings.pPrefix))
            continue;
        e.name = gBinderNumberName(n++, e.name);
    }
    for (qint64 i = 1; i <= model.pCIcnt; ++i)
        r.nameA.append(model.pCItem[i].name);
    r.flgB = model.pChanged2;
    r.flgA = false;
    model.pChanged2 = false;
    journal.UndoPut({r});
}

void BinderContents::ItemMoveTo(qint64 p, qint64 n)
{
    if (p < 1 || p > model.pCIcnt || n < 1 || n > model.pCIcnt)
        return;
    BinderUndoRecord r;
    r.kind = QStringLiteral("idx");
    r.key = QStringLiteral("done");
    r.noB = model.pCId;
    gMoveInOrder(model.pCId, p, n);
    r.noA = model.pCId;
    r.flgB = model.pChanged2;
    r.flgA = true;
    journal.UndoPut({r});
    call(hooks.layout);
    wChanged(true);
    model.pChanged2 = true;
}

bool BinderContents::SaveBinder(bool ask, bool reload)
{
    bool save = !ask;
    if (ask && pChanged) {
        const CautionAnswer answer = gCautionDlg(
            parent, 3, QStringLiteral("保存する"), QStringLiteral("キャンセル"), QStringLiteral("保存しない"),
            QStringLiteral("「") + pTitle + QStringLiteral("」フォルダは編集されています。保存しますか？"), QString());
        if (answer == CautionCancel)
            return true;
        save = answer == CautionAction;
    }
    if (save) {
        if (model.pChanged2) {
            const CautionAnswer answer = gCautionDlg(
                parent, 3, QStringLiteral("連番化"), QStringLiteral("キャンセル"), QStringLiteral("しない"),
                QStringLiteral("「") + pTitle
                    + QStringLiteral("」フォルダはファイルの順番が変更されています。保存時に連番化しますか？"),
                QStringLiteral("この操作は取り消しできません。"));
            if (answer == CautionCancel)
                return true;
            if (answer == CautionAction)
                ItemRenum2();
        }
        lastSaveReport = {};
        SaveBinderFolder(model, pIdxPath, lastSaveReport);
        if (!lastSaveReport.ok())
            gCautionDlg1(parent, QStringLiteral("保存できなかった書類があります。"),
                         lastSaveReport.failures.join(QLatin1Char('\n')));
    }
    if (reload) {
        reloadPane();
        call(hooks.refresh);
        wChanged(false);
    }
    return false;
}

bool BinderContents::SavePref(const QRect &pane)
{
    return !pChanged3 || settings.SavePref(pIdxPath, pane);
}

bool BinderContents::CloseWin(const QRect &pane)
{
    if (SaveBinder(true, false))
        return true;
    SavePref(pane);
    return false;
}

NewDocumentResult BinderContents::GenFileNewDlg2(const QString &name, const QString &templ)
{
    const NewDocumentResult result = GenFileNewDlg3(pIdxPath, name, templ);
    if (result == NewDocumentResult::NameRefused || result == NewDocumentResult::TemplateMissing)
        return result; // nothing was written: the pending changes stay
    reloadPane();
    call(hooks.refresh);
    return result;
}

void BinderContents::ApplyPrefForm(const BinderPrefForm &form)
{
    StorePrefForm(form, settings);
    tellRefusedPrefix();
    call(hooks.refresh);
    pChanged3 = true;
}

void BinderContents::EditUndo()
{
    journal.EditUndo(model);
    call(hooks.layout);
    call(hooks.refresh);
}

void BinderContents::EditRedo()
{
    journal.EditRedo(model);
    call(hooks.layout);
    call(hooks.refresh);
}

} // namespace pinloft
