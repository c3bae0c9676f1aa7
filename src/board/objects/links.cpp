// Link cards: turning a link into a plain card, opening its target, and reading its target
// again (choosing a new one when it has gone).
#include "board/objects/boardobjects.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "board/undo/boardrecorder.h"
#include "document/page/page.h"
#include "board/boardobjects_p.h"

#include "board/boardshell.h"
#include "board/objects/desktopservice.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "common/textfile.h"
#include "document/model/cardkinds.h"
#include "document/page/linkresolve.h"

#include <QFileInfo>

namespace pinloft {

namespace {

const QString kTargetMissing = QStringLiteral("リンク先が見つかりません。");

// The native path of a card's target when it exists; empty otherwise.
QString existingTarget(const ItemRecord &item)
{
    const QString native = linkNativePath(item.path.value_or(QString()));
    // QFileInfo::exists is true for folders as well as files, which is why LinkLaunchBind makes
    // its own isDir test.
    return !native.isEmpty() && QFileInfo::exists(native) ? native : QString();
}

// Limits the chooser to files the card's kind can show, so a new target does not change the kind.
// Kinds that read no target get an empty string.
QString reloadFilter(const QString &kind)
{
    if (kind == cardkind::TextFile)
        return QStringLiteral("text/any;text/any/x");
    if (kind == cardkind::PictFile)
        return QStringLiteral("image/jpeg;image/pict;image/png;image/gif;image/photoshop;image/tiff");
    if (kind == cardkind::TbloFile)
        return QStringLiteral("Tabulo");
    return {};
}

} // namespace

// --- Expanding ---

void BoardObjects::LinkExpand()
{
    // Both can be called in turn because each checks the kind for itself. Once a text link is
    // expanded it is a plain text card, which LinkExpandPict ignores, so the user is asked once at
    // most.
    LinkExpandText();
    LinkExpandPict();
}

// The wording tells the user that the step cannot be undone, and neither caller records one.
// Recording an undo step there would mean changing this text too.
static bool confirmExpansion(QObject *parent)
{
    return gConfirmDlg(parent, QStringLiteral("展開"), QStringLiteral("このアイテムを本当に展開しますか？"),
                       QStringLiteral("この操作は取り消しできません。"));
}

// Converts the card in place: its number, position, size and group stay, while the kind, style,
// background and path change. The target file is not read again.
void BoardObjects::LinkExpandText()
{
    if (st.pCmode != 1 || st.pCsel < 1 || st.pCsel >= page().pCItem.size())
        return;
    ItemRecord &item = page().pCItem[st.pCsel];
    if (item.kind.value_or(QString()) != cardkind::TextFile)
        return;
    if (!confirmExpansion(m_view.shell().dialogParent()))
        return;
    const QString text = item.item.value_or(QString());
    item.kind = QString(cardkind::Text);
    item.item = text;
    // MakeItem sets no style on a link card, so a style in the document's font and size has to be
    // made here for the whole text.
    item.setStyle(InitTextStyle2(text, page().pStyleInit));
    // A text card shows its styled text: it is made from the text the link last read.
    item.itemA = cardStyledArchive(page(), text, item.uflg.value_or(0));
    item.bkclr = pref(docpref::TextItemBackground);
    // A plain card has no target, so the path goes together with the link kind.
    item.path.reset();
    documentChanged();
}

// The record already holds the picture that was last read, and its scale, so changing the kind,
// background and path is enough.
void BoardObjects::LinkExpandPict()
{
    if (st.pCmode != 1 || st.pCsel < 1 || st.pCsel >= page().pCItem.size())
        return;
    ItemRecord &item = page().pCItem[st.pCsel];
    const QString kind = item.kind.value_or(QString());
    if (kind != cardkind::PictFile && kind != cardkind::TbloFile)
        return;
    if (!confirmExpansion(m_view.shell().dialogParent()))
        return;
    item.kind = QString(cardkind::Pict);
    item.bkclr = pref(docpref::PictureItemBackground);
    item.path.reset();
    documentChanged();
}

// --- Opening ---

void BoardObjects::LinkLaunch()
{
    if (st.pCmode != 1 || st.pCsel < 1 || st.pCsel >= page().pCItem.size())
        return;
    const ItemRecord &item = page().pCItem[st.pCsel];
    const QString kind = item.kind.value_or(QString());
    // Binders match neither this flag nor the next and are turned away below; LinkLaunchBind opens
    // them.
    const bool file = kind == cardkind::TextFile || kind == cardkind::PictFile || kind == cardkind::TbloFile;
    const bool address = kind == cardkind::WebFile || kind == cardkind::MailFile;
    if (!file && !address && kind != cardkind::Child)
        return;
    QObject *parent = m_view.shell().dialogParent();
    // The target must exist for each kind, including addresses: a web or mail card whose location
    // file has gone is reported as missing, even though the card still shows the address.
    const QString target = existingTarget(item);
    if (target.isEmpty()) {
        gCautionDlg1(parent, kTargetMissing, QString());
        return;
    }
    // A child document is opened by the shell within the program and does not go to the desktop
    // service.
    if (kind == cardkind::Child) {
        m_view.shell().DocOpen2(QStringLiteral("doc"), target);
        return;
    }
    QUrl url;
    if (address) {
        // The location file's address goes to the URL handler, never the file itself, which
        // the desktop might run.
        QString text = gLocationText(target);
        // A location file that yields no address falls back on the address kept as the card's text
        // when it was made.
        if (text.isEmpty())
            text = item.item.value_or(QString());
        // Both sources pass through the same check, since the card's text is as free in form as
        // the file's content. No value means the address is refused and nothing is opened.
        const std::optional<QUrl> openable = openableAddress(text);
        if (!openable) {
            gCautionDlg1(parent, QStringLiteral("このアドレスは開けません。"),
                         QStringLiteral("開けるのは http、https、mailto のアドレスだけです。"));
            return;
        }
        url = *openable;
        // An address that carries a user name or password needs a confirmation that shows the host
        // it will connect to. Declining returns before anything is opened.
        if (carriesCredentials(url)
            && !gConfirmDlg(parent, QStringLiteral("開く"),
                            QStringLiteral("このアドレスにはユーザ名かパスワードが含まれています。開きますか？"),
                            QStringLiteral("接続先は「%1」です。ユーザ名とパスワードもそのまま送られます。").arg(url.host())))
            return;
    } else {
        // The returned string is both verdict and message: empty lets the file open, anything else
        // is shown to the user as the reason.
        if (const QString refusal = linkTargetRefusal(target); !refusal.isEmpty()) {
            gCautionDlg1(parent, refusal, target);
            return;
        }
        url = QUrl::fromLocalFile(target);
    }
    // Both branches end here with a finished url. toDisplayString leaves out a password, so a
    // failed address does not show it in the warning.
    if (!gDesktop().openUrl(url))
        gCautionDlg1(parent, QStringLiteral("リンク先を開けませんでした。"), url.toDisplayString());
}

void BoardObjects::LinkLaunchBind()
{
    if (st.pCmode != 1 || st.pCsel < 1 || st.pCsel >= page().pCItem.size())
        return;
    const ItemRecord &item = page().pCItem[st.pCsel];
    if (item.kind.value_or(QString()) != cardkind::Binder)
        return;
    const QString target = existingTarget(item);
    // A path that exists but is no longer a folder is reported in the same way as a missing one.
    if (target.isEmpty() || !QFileInfo(target).isDir()) {
        gCautionDlg1(m_view.shell().dialogParent(), kTargetMissing, QString());
        return;
    }
    m_view.shell().DocOpen2(QStringLiteral("bind"), target);
}

// --- Reloading ---

void BoardObjects::LinkReload(bool quiet)
{
    if (st.pCmode != 1)
        return;
    // The selection is not range-checked here because reloadLink does that for any card number.
    reloadLink(st.pCsel, quiet);
}

// Reads the target of card n again and returns whether that succeeded. The quiet flag keeps the
// file chooser closed when the target is gone; an unreadable target still brings up a warning.
// Kinds that read no target are simply repainted and count as success.
bool BoardObjects::reloadLink(qint64 n, bool quiet)
{
    if (n < 1 || n >= page().pCItem.size())
        return false;
    QString target = existingTarget(page().pCItem[n]);
    if (target.isEmpty()) {
        // Choosing a new target belongs to the card the user is looking at.
        if (quiet || n != st.pCsel || !LinkReloadSearch())
            return false;
        // LinkReloadSearch has just stored another path in the card, so the target is worked out
        // again from the record.
        target = linkNativePath(page().pCItem[n].path.value_or(QString()));
    }
    // The reference is taken after the possible chooser, not before it, for the reason given in
    // LinkReloadSearch.
    ItemRecord &item = page().pCItem[n];
    const QString kind = item.kind.value_or(QString());
    QObject *parent = m_view.shell().dialogParent();
    if (kind == cardkind::TextFile) {
        QString text;
        if (!LinkReload2(target, item.enco.value_or(QStringLiteral("auto")), text)) {
            gCautionDlg1(parent, QStringLiteral("テキストデータが読めません。"), QString());
            return false;
        }
        // Stored only after a successful read, so a failure leaves the card showing its earlier
        // text. The picture branch below keeps the same rule.
        item.item = text;
    } else if (kind == cardkind::PictFile || kind == cardkind::TbloFile) {
        const Picture picture = linkTargetPicture(kind, target);
        if (picture.isNull()) {
            gCautionDlg1(parent,
                         kind == cardkind::PictFile ? QStringLiteral("画像データが読めません。")
                                                    : QStringLiteral("Tabuloデータが読めません。"),
                         QString());
            return false;
        }
        item.setPict(picture);
    }
    m_acts.repaintAll();
    return true;
}

// The text argument is written on success alone; after false it still holds what the caller put
// in.
bool BoardObjects::LinkReload2(const QString &file, const QString &encoding, QString &text)
{
    TextFileText read;
    // "auto" and an empty encoding let ggOpenText deal with the encoding; a named one is passed on
    // as it is. The name and method it fills in are not needed here.
    if (encoding == u"auto" || encoding.isEmpty()) {
        QString name, method;
        read = ggOpenText(file, name, method, false);
    } else {
        read = ggOpenTextReadAll(file, encoding);
    }
    // A failed read is a failure: its message never becomes the card's text.
    if (read.status != TextReadStatus::Ok)
        return false;
    text = gUnifyCRLF1(read.text);
    return true;
}

// Changes the path and nothing else. The caller, reloadLink, then reads the new target and
// repaints, and the undo step covers the path but not the content read afterwards.
bool BoardObjects::LinkReloadSearch()
{
    if (st.pCsel < 1 || st.pCsel >= page().pCItem.size())
        return false;
    // as_const selects the const element access, so that looking up the kind does not take the
    // list for writing before the chooser opens.
    const QString kind = std::as_const(page().pCItem)[st.pCsel].kind.value_or(QString());
    const std::optional<QString> chosen = MakeItemOpenDrg(reloadFilter(kind));
    if (!chosen)
        return false;
    // Taken for writing only now: the board may be drawn while the file dialog is open.
    ItemRecord &item = page().pCItem[st.pCsel];
    const QString stored = linkStoredPath(*chosen);
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), st.pCsel)
        .set(QStringLiteral("key"), QStringLiteral("linkCng"))
        .set(QStringLiteral("before"), item.path.value_or(QString()))
        .set(QStringLiteral("after"), stored);
    // A refusal keeps the old path and returns false, which also makes reloadLink stop.
    if (!m_recorder.recordOrRefuse({r}))
        return false;
    item.path = stored;
    m_acts.markChanged();
    return true;
}

} // namespace pinloft
