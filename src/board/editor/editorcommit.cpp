// Committing the in-place editor: the edited text goes into its card with one undo step.
#include "board/editor/boardeditor.h"
#include "board/boardview.h"
#include "board/undo/boardrecorder.h"
#include "document/page/page.h"

#include "board/editor/editortext.h"
#include "board/boardshell.h"
#include "common/cautiondlg.h"
#include "common/releaseonworker.h"
#include "common/styledtextdocument.h"
#include "common/textchange.h"
#include "document/archive/attributedarchive.h"
#include "document/undo/undojournal.h"
#include "platform/task.h"

#include <QTextDocument>

#include <utility>

namespace pinloft {

namespace {

// Characters from which a commit's archive is encoded beside its style string.
constexpr qsizetype kTextEncodedBeside = 64 * 1024;

} // namespace

void BoardEditor::EditFieldDone()
{
    // A long text still being made is waited for, with the keys typed meanwhile (which may
    // close the editor themselves): the empty editor is not what the card holds.
    if (ed.pEdit)
        finishEditorText();
    if (ed.pIno <= 0 || !ed.pEdit || ed.pIno >= page().pCItem.size()) {
        m_view.editorChanged();
        return;
    }
    ItemRecord &card = page().pCItem[ed.pIno];
    QTextDocument &editor = m_view.editorDocument();
    // Compared with the card's text as the editor would show it, so opening and closing the
    // editor without typing changes nothing.
    const EditorTextStyle style = editorTextStyle();
    // The form read when the editor opened serves while the card still holds what it read;
    // the editor's text is then that form with what changed since read again.
    const AttributedString *opened = ed.recorded.loadedFormOf(card, style);
    const AttributedString stored = opened ? *opened : editorFormOf(cardStyledText(card), style);
    AttributedString current = ed.textAsEdited ? std::move(*std::exchange(ed.textAsEdited, std::nullopt))
        : opened                               ? textAfterChanges(*opened, editor, ed.sinceLoad)
                                               : gAttrStringGetPtr(editor);
    Q_ASSERT(current == gAttrStringGetPtr(editor));
    const bool changed = ed.richText ? !gAttrStringCompare(stored, current) : stored.string() != current.string();
    if (!changed) {
        m_view.editorChanged();
        return;
    }

    // A long text's archive is encoded on a pool thread while this one makes the style string:
    // each reads the whole text.
    const auto encodeArchive = [&] { return EncodeNSData(withDrawnAttributes(current, style), 0); };
    Task<QByteArray> archive;
    if (current.length() >= kTextEncodedBeside)
        archive = Task<QByteArray>::beside(encodeArchive);
    const QString afterItem = current.string();
    const QByteArray afterStyle = gStyleGet(current, editor.defaultFont());
    const QByteArray after = archive.valid() ? archive.take() : encodeArchive();
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), ed.pIno)
        .set(QStringLiteral("key"), QStringLiteral("textS"))
        .set(QStringLiteral("before"), styledValue(card.itemA))
        .set(QStringLiteral("after"), after)
        .set(QStringLiteral("beforeX"), ed.left)
        .set(QStringLiteral("beforeY"), ed.top)
        .set(QStringLiteral("afterX"), ed.left)
        .set(QStringLiteral("afterY"), kEditorParked)
        .set(QStringLiteral("afterItem"), afterItem)
        .set(QStringLiteral("afterStyle"), afterStyle);
    // What was typed goes into the card even when the step cannot be recorded (a full disk):
    // the change is then one that cannot be undone, and the journal has dropped the steps
    // that would reach across it. The user is told, once for the commit.
    const bool recorded = bool(UndoPut(page(), {r}));
    card.item = afterItem;
    card.setStyle(afterStyle);
    card.itemA = after;
    // A long text's runs take frames to free.
    releaseOnWorker(std::move(current));
    m_acts.markChanged();
    m_view.editorChanged();
    if (!recorded && m_recorder.takeJournalLost())
        gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("この変更は取り消せません。"),
                     QStringLiteral("取り消しのための記録を書き込めませんでした。カードのテキストは変更されていますが、"
                                    "ここまでの変更は取り消せなくなりました。ディスクの空き容量を確認してください。"));
}

void BoardEditor::SavePresentItem()
{
    // Whether the editor is open is its own state, not where it happens to stand.
    if (ed.pEdit)
        EditFieldDone();
}

} // namespace pinloft
