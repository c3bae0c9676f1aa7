#include "binder/binderview.h"

#include "common/appsettings.h"
#include "binder/bindersave.h"
#include "binder/binderscan.h"
#include "common/boardkeys.h"
#include "common/cautiondlg.h"
#include "platform/nativename.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace pinloft {

BinderView::BinderView(BinderViewHost &host) : m_host(host)
{
    contents.hooks.layout = [this] { layout(); };
    contents.hooks.refresh = [this] { m_host.refresh(); };
    contents.hooks.statusSave = [this](bool changed) { m_host.StatusSaveSet(changed); };
    contents.hooks.reload = [this] { InitApp(); };
}

void BinderView::InitApp()
{
    // The entries are made anew: nothing of the old selection or pointer state names them.
    pointer = BinderPointer{};
    setCursor(BinderCursor::Arrow);
    thumbnails.clear();
    const qint64 result = contents.Load([this] { return m_host.scanCancelRequested(); });
    m_host.scanEnded();
    m_host.setCaptionRow(contents.settings.captionRow);
    layout();
    pEb = true;
    if (result == ScanCancelled)
        gCautionDlg1(m_host.dialogParent(), QStringLiteral("ユーザにより、読み込みが中止されました。"), QString());
    else if (result == ScanNoDocument)
        gCautionDlg1(m_host.dialogParent(), QStringLiteral("Pinloft書類がありません。"), QString());
    m_host.refresh();
}

bool BinderView::Reload()
{
    // Reading the folder again would drop the pending changes: the save question comes first.
    return !contents.SaveBinder(true, true);
}

bool BinderView::CloseWin(const QRect &pane)
{
    return contents.CloseWin(pane);
}

void BinderView::layout()
{
    const QSize canvas = m_host.canvasSize();
    grid.ResetItemPos(contents.model, canvas.width());
    scroll = gBinderScrollRange(grid.height(), canvas.height());
    pScrY = scroll.enabled ? std::clamp<qint64>(pScrY, 0, scroll.maximum) : 0;
    m_host.setScrollBar(scroll, pScrY);
}

void BinderView::Event_Resized()
{
    // The pane's size is one of the binder's settings: a change of it is written at closing.
    // The first size, given when the pane is first laid out, is no change.
    const QSize canvas = m_host.canvasSize();
    if (!m_resizedFrom.isEmpty() && canvas != m_resizedFrom)
        contents.pChanged3 = true;
    m_resizedFrom = canvas;
    layout();
    m_host.refresh();
}

void BinderView::PopupMenu1_Change(qint64 row)
{
    contents.settings.captionRow = row;
    if (pEb)
        m_host.refresh();
}

void BinderView::scrollTo(qint64 value)
{
    if (!scroll.enabled)
        return;
    pScrY = std::clamp<qint64>(value, 0, scroll.maximum);
    m_host.setScrollBar(scroll, pScrY);
    m_host.refresh();
}

void BinderView::ScrollBarV_ValueChanged(qint64 value)
{
    if (!scroll.enabled)
        return;
    pScrY = value;
    if (contents.model.pCIcnt >= 1)
        m_host.refresh();
}

void BinderView::CanvasBack_MouseWheel(double notches)
{
    if (gAppSettings().gPref[pref::WheelOnScrollBarOnly] > 0)
        return;
    ScrollBarV_MouseWheel(notches);
}

void BinderView::ScrollBarV_MouseWheel(double notches)
{
    scrollTo(pScrY + qint64(std::lround(notches * kBinderWheelStep)));
}

QStringList BinderView::EnableMenuItemsBinder() const
{
    QStringList names{QStringLiteral("FileClose")};
    if (contents.journal.pUndo)
        names << QStringLiteral("EditUndo");
    if (contents.journal.pRedo)
        names << QStringLiteral("EditRedo");
    names << QStringLiteral("BindNew") << QStringLiteral("BindRenum");
    if (pointer.pCidxFlg)
        names << QStringLiteral("BindOpen") << QStringLiteral("BindDel") << QStringLiteral("BindRen");
    names << QStringLiteral("BindPref");
    return names;
}

void BinderView::ActionMenuBinder(const QString &name)
{
    if (name == u"FileSave") {
        contents.SaveBinder(false, true);
    } else if (name == u"BindNew") {
        GenFileNewDlg();
    } else if (name == u"BindRenum") {
        contents.ItemRenum();
    } else if (name == u"BindOpen") {
        contents.ResetIdxItem();
        LinkLaunch();
    } else if (name == u"BindDel") {
        contents.ResetIdxItem();
        contents.ItemDelete();
    } else if (name == u"BindRen") {
        contents.ResetIdxItem();
        GenNameCngDlg();
    } else if (name == u"BindPref") {
        GenPrefDlg();
    } else if (name == u"EditUndo" || name == u"EditRedo") {
        ActionMenuBinderFnc(name);
    }
}

void BinderView::ActionKeyDownBinder(const QString &key)
{
    if (key.isEmpty() || !pointer.pCidxFlg)
        return;
    if (boardKeyGesture(boardKeyOfCharacter(key.at(0)), Qt::NoModifier) == BoardGesture::DeleteSelection)
        ActionMenuBinder(QStringLiteral("BindDel"));
}

bool BinderView::ActionMenuBinderFnc(const QString &name)
{
    if (name == u"EditUndo")
        contents.EditUndo();
    else if (name == u"EditRedo")
        contents.EditRedo();
    return false;
}

BinderEntry *BinderView::currentDocument()
{
    BinderModel &m = contents.model;
    if (m.pCidx < 1 || m.pCidx > m.pCIcnt || m.at(m.pCidx).kind != u"doc")
        return nullptr;
    return &m.at(m.pCidx);
}

QStringList BinderView::CanvasBack_ConstructContextualMenu() const
{
    const BinderModel &m = contents.model;
    if (m.pCidx < 1 || m.pCidx > m.pCIcnt || m.at(m.pCidx).kind != u"doc")
        return {};
    return {QStringLiteral("開く"), QStringLiteral("-"), QStringLiteral("削除..."), QStringLiteral("変更...")};
}

void BinderView::CanvasBack_ContextualMenuAction(const QString &row)
{
    // Every row acts on the thumbnail that was clicked, also when others are selected.
    if (row == u"開く")
        LinkLaunch();
    else if (row == u"削除...")
        contents.ItemDelete();
    else if (row == u"変更...")
        GenNameCngDlg();
}

void BinderView::LinkLaunch()
{
    const BinderEntry *e = currentDocument();
    if (!e)
        return;
    struct stat st {};
    if (::stat(e->nativePath().constData(), &st) != 0) {
        gCautionDlg1(m_host.dialogParent(), QStringLiteral("リンク先が見つかりません。"), QString());
        return;
    }
    if (e->native.isEmpty()) {
        m_host.openDocument(DocumentFile::of(e->path, DocumentFile::Ask::MayAsk));
        return;
    }
    // A name that is not UTF-8 has no text path: the board reads and saves the document
    // through a handle it keeps while the document is open, and shows the readable name.
    auto held = std::make_shared<nativename::Held>(e->native);
    if (held->path().isEmpty()) {
        gCautionDlg1(m_host.dialogParent(), QStringLiteral("リンク先が見つかりません。"), QString());
        return;
    }
    DocumentFile file = DocumentFile::of(held->path(), held->readableName(), DocumentFile::Ask::MayAsk);
    file.held = std::move(held);
    m_host.openDocument(file);
}

void BinderView::GenNameCngDlg()
{
    const BinderEntry *e = currentDocument();
    if (!e)
        return;
    const std::optional<BinderNameAnswer> answer = m_host.askName(e->name, e->item);
    if (!answer)
        return;
    // A name the folder cannot hold would only fail at the save.
    if (!gBinderNameUsable(answer->name)) {
        gCautionDlg1(m_host.dialogParent(), QStringLiteral("この名前には変更できません。"),
                     QStringLiteral("空の名前や「/」を含む名前は使えません。"));
        return;
    }
    // A file name holds at most 255 bytes; a name of undecodable bytes left as it is keeps them.
    if (answer->name != e->name && answer->name.toUtf8().size() > 255) {
        gCautionDlg1(m_host.dialogParent(), QStringLiteral("この名前には変更できません。"),
                     QStringLiteral("名前が長すぎます。ファイル名に使えるのは255バイト（日本語ではおよそ85文字）までです。"));
        return;
    }
    contents.ChangeName(answer->name, answer->comment);
}

void BinderView::GenFileNewDlg()
{
    const std::optional<BinderNewAnswer> answer = m_host.askNewDocument(gNewDocumentChoices(contents.model));
    if (!answer)
        return;
    // The new document is listed by reading the folder again, which would drop the pending
    // changes: they are saved, or dropped, as the user answers first.
    const bool hadChanges = contents.pChanged;
    if (hadChanges && contents.SaveBinder(true, false))
        return;
    const NewDocumentResult result = contents.GenFileNewDlg2(answer->name, answer->templ);
    if (!hadChanges)
        return;
    if (result == NewDocumentResult::NameRefused || result == NewDocumentResult::TemplateMissing)
        InitApp(); // nothing was made, but the folder now holds what the user answered
    contents.wChanged(false);
}

void BinderView::GenPrefDlg()
{
    const std::optional<BinderPrefForm> answer = m_host.askPrefs(FillPrefForm(contents.settings));
    if (answer)
        contents.ApplyPrefForm(*answer);
}

} // namespace pinloft
