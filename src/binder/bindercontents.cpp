/*
 * Loads a binder folder into a model, edits that model and saves it back. Load clears the model,
 * repairs interrupted saves, reads the settings and then scans the folder with the prefix they
 * give. An edit such as ItemDelete first writes an undo record of the old and new values, changes
 * the model only if that succeeded, then calls the hooks and sets the changed flag. SaveBinder
 * reads that flag when it has to ask, and pChanged2 to offer renumbering. Display positions and
 * entry numbers both start at 1; model.pCId turns the first into the second.
 */
#include "binder/bindercontents.h"

#include "binder/binderpointer.h"
#include "binder/bindersavejournal.h"
#include "binder/binderscan.h"
#include "common/cautiondlg.h"
#include "common/filenames.h"
#include "document/page/pagebundle.h"

#include <utility>

namespace pinloft {

qint64 BinderContents::Load(const std::function<bool()> &cancelRequested)
{
    const bool orderChanged = model.pChanged2; // a reload keeps it: the next save still asks
    model.clear();
    model.pChanged2 = orderChanged;
    journal.InitVal();
    // This repair and the restoring of copies below run before LoadContent, since they change
    // which files lie at which names; done after the scan, they would leave the model out of date.
    if (gRecoverBinderSave(pIdxPath) > 0)
        gCautionDlg1(parent, QStringLiteral("「") + pTitle + QStringLiteral("」フォルダの前回の保存は途中で中断されていました。"),
                     QStringLiteral("すべての書類が表示されるように、書類の名前を保存前または保存後のものにそろえました。"));
    // A document whose save was cut short between its two renames lies at no name, so it
    // would be listed nowhere: it is put back first (once: then it is there).
    QStringList restored = gRestoreInterruptedSaves(pIdxPath);
    // Copies that another machine may still be saving, or whose program's end can't be told,
    // are put back only when the user says so; asked once for each.
    QStringList inDoubt = gInterruptedSavesInDoubt(pIdxPath);
    inDoubt.removeIf([this](const QString &name) { return m_keptCopies.contains(name); });
    if (!inDoubt.isEmpty()) {
        if (gConfirmDlg(parent, QStringLiteral("元に戻す"),
                        QStringLiteral("途中で止まった保存が残した書類の写しがあります。元の場所に戻しますか？"),
                        QStringLiteral("「") + inDoubt.join(QStringLiteral("」「"))
                            + QStringLiteral("」\n別のコンピュータやプログラムがまだ保存している途中か、保存が途中で止まったのかを確かめられませんでした。"
                                             "保存している途中でないことが分かっているときだけ戻してください。")))
            restored += gRestoreInterruptedSaves(pIdxPath, true);
        else
            m_keptCopies += inDoubt;
    }
    if (!restored.isEmpty())
        gCautionDlg1(parent, QStringLiteral("前回の保存が途中で止まっていた書類を、元の場所に戻しました。"),
                     QStringLiteral("「") + restored.join(QStringLiteral("」「")) + QStringLiteral("」"));
    // The caption chooser keeps its row unless the settings file gives one.
    const qint64 captionRow = settings.captionRow;
    settings = BinderSettings::InitPref();
    settings.captionRow = captionRow;
    settings.LoadPref(pIdxPath);
    tellRefusedPrefix();
    const qint64 result = LoadContent(model, pIdxPath, settings.pPrefix, cancelRequested);
    tellUnsayableNames();
    return result;
}

// Collects the entries that carry native bytes and warns about them together. The list is compared
// as a whole with the last one told: the same list stays silent on a reload, while a different one
// brings the message again.
void BinderContents::tellUnsayableNames()
{
    QStringList names;
    for (qint64 i = 1; i <= model.pCIcnt; ++i)
        if (!model.pCItem[i].native.isEmpty())
            names << gBinderQuotedName(model.pCItem[i].name);
    if (names.isEmpty() || names == m_toldNames)
        return;
    m_toldNames = names;
    constexpr qsizetype kNamed = 5;
    QString listed = QStringLiteral("「") + names.mid(0, kNamed).join(QStringLiteral("」「")) + QStringLiteral("」");
    if (names.size() > kNamed)
        listed += QStringLiteral(" ほか%1個").arg(names.size() - kNamed);
    gCautionDlg1(parent, QStringLiteral("ファイル名をこのシステムの文字で表せない書類が%1個あります。").arg(names.size()),
                 listed + QStringLiteral("は開いて編集し、保存することはできますが、バインダの書き出しと印刷には含められません。"
                                         "含めるには「書類の変更...」で名前を変えるか連番化して保存してください。"));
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

// Null when the position is 0, out of range or that of a deleted entry. The range is tested before
// at(), which indexes without a check of its own. The pointer leads into model.pCItem, so do not
// keep it across a Load.
BinderEntry *BinderContents::current()
{
    if (model.pCidx < 1 || model.pCidx > model.pCIcnt || !model.at(model.pCidx).live())
        return nullptr;
    return &model.at(model.pCidx);
}

bool BinderContents::recordOrRefuse(const BinderUndoStep &step)
{
    if (journal.UndoPut(step))
        return true;
    gCautionDlg1(parent, QStringLiteral("変更できませんでした。"),
                 QStringLiteral("取り消しのための記録を書き込めなかったため、変更しませんでした。"
                                "ディスクの空き容量を確認してください。"));
    return false;
}

// Stores the entry number, not the display position, because the number stays with its entry when
// the order changes. pCidx is read unchecked, so call this only after current() has returned an
// entry.
BinderUndoRecord BinderContents::currentRecord(const QString &key) const
{
    BinderUndoRecord r;
    r.kind = QStringLiteral("page");
    r.no = model.pCId[model.pCidx];
    r.key = key;
    return r;
}

// The entry stays in the lists with kind "del", so the numbers and positions of the others do not
// shift and the undo record needs only the old kind. No file is touched here.
void BinderContents::ItemDelete()
{
    BinderEntry *e = current();
    if (!e)
        return;
    BinderUndoRecord r = currentRecord(QStringLiteral("del"));
    r.before = e->kind;
    r.after = QStringLiteral("del");
    if (!recordOrRefuse({r}))
        return;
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
    if (!recordOrRefuse({r}))
        return;
    e->name = name;
    e->item = comment;
    call(hooks.refresh);
    wChanged(true);
}

QString gBinderQuotedName(const QString &name)
{
    constexpr qsizetype kHead = 24;
    constexpr qsizetype kTail = 12;
    // Head, ellipsis and tail make 24 + 1 + 12 = 37 characters, so a name of up to 37 is returned
    // whole and a longer one comes out at exactly 37.
    if (name.size() <= kHead + kTail + 1)
        return name;
    return name.left(kHead) + QStringLiteral("…") + name.right(kTail);
}

// Number 7 with the old name photo.pnld gives 0007.pnld; with photo.jpg it gives 0007, as other
// extensions are dropped. Four is a minimum width: 12345 keeps its five digits.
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
    if (!ItemRenum2())
        return;
    call(hooks.layout);
    call(hooks.refresh);
    wChanged(true);
}

// Works out all new names before touching the model, so a refused undo record leaves every name as
// it was. SaveBinder calls it directly, without the question and the hooks of ItemRenum.
bool BinderContents::ItemRenum2()
{
    BinderUndoRecord r;
    r.kind = QStringLiteral("page");
    r.no = 0;
    r.key = QStringLiteral("renum");
    for (qint64 i = 1; i <= model.pCIcnt; ++i)
        r.nameB.append(model.pCItem[i].name);
    // Numbers are handed out by display position but stored by entry number. If the order is entry
    // 3, 1, 2 and entry 2 is hidden, entry 3 gets 1, entry 1 gets 2 and entry 2 stays at 0. The
    // extra element lets the index start at 1.
    QList<qint64> numbered(model.pCIcnt + 1, 0); // by entry number; 0: keeps its name
    qint64 n = 1;
    for (qint64 p = 1; p <= model.pCIcnt; ++p) {
        const BinderEntry &e = model.at(p);
        if (e.live() && !gBinderHidden(e.name, settings.pPrefix))
            numbered[model.pCId[p]] = n++;
    }
    for (qint64 i = 1; i <= model.pCIcnt; ++i) {
        const QString &name = model.pCItem[i].name;
        r.nameA.append(numbered[i] > 0 ? gBinderNumberName(numbered[i], name) : name);
    }
    r.flgB = model.pChanged2;
    r.flgA = false;
    if (!recordOrRefuse({r}))
        return false;
    for (qint64 i = 1; i <= model.pCIcnt; ++i)
        model.pCItem[i].name = r.nameA[i - 1];
    model.pChanged2 = false;
    return true;
}

// Positions count deleted entries too, as the bounds use pCIcnt. The whole order before and after
// is recorded, along with pChanged2 before and after, so that the flag can follow the order
// through undo and redo.
bool BinderContents::ItemMoveTo(qint64 p, qint64 n)
{
    if (p < 1 || p > model.pCIcnt || n < 1 || n > model.pCIcnt)
        return false;
    BinderUndoRecord r;
    r.kind = QStringLiteral("idx");
    r.key = QStringLiteral("done");
    r.noB = model.pCId;
    r.noA = model.pCId;
    gMoveInOrder(r.noA, p, n);
    r.flgB = model.pChanged2;
    r.flgA = true;
    if (!recordOrRefuse({r}))
        return false;
    model.pCId = r.noA;
    call(hooks.layout);
    wChanged(true);
    model.pChanged2 = true;
    return true;
}

// True means that nothing was saved because the user cancelled or a chosen renumbering could not
// be recorded; a save with failures still returns false. With ask false it saves at once, though a
// changed order still brings the renumbering question. With ask true and no changes nothing is
// written, yet a requested reload still runs.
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
            // A renumbering that could not be recorded is not made, nor the save it belonged to.
            if (answer == CautionAction && !ItemRenum2())
                return true;
        }
        lastSaveReport = {};
        SaveBinderFolder(model, pIdxPath, lastSaveReport);
        if (!lastSaveReport.ok())
            gCautionDlg1(parent, QStringLiteral("保存できなかった書類があります。"),
                         lastSaveReport.failures.join(QLatin1Char('\n')));
    }
    // This also runs after the answer not to save: setting the pane up from the folder then drops
    // the pending edits, which is why the changed flag can be cleared.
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

// The settings are written only after SaveBinder has let the close go on, so a cancelled close
// leaves the settings file untouched.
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
    replayed(journal.EditUndo(model), true);
}

void BinderContents::EditRedo()
{
    replayed(journal.EditRedo(model), false);
}

// When done is true the journal has already worked on the model, so only layout and repaint
// remain. The undo argument just picks the wording of the failure message.
void BinderContents::replayed(bool done, bool undo)
{
    if (!done) {
        // A step that is damaged, gone or names entries the binder lacks changes nothing.
        gCautionDlg1(parent, undo ? QStringLiteral("取り消しできませんでした。") : QStringLiteral("やり直しできませんでした。"),
                     QStringLiteral("取り消しのための記録が読めないか、バインダと合いません。"));
        return;
    }
    call(hooks.layout);
    call(hooks.refresh);
}

} // namespace pinloft
