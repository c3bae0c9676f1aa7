// Long changes of the in-place editor's text, a paste and an undo step's replacement: made on a
// worker while the editor waits for them, then put in place as the editor's own would have been.
#include "board/editor/boardeditor.h"

#include "board/boardview.h"
#include "common/heldtextdocument.h"
#include "common/releaseonworker.h"
#include "common/trace.h"

#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace pinloft {

bool BoardEditor::takePaste(const QString &text, const QTextCursor &at)
{
    if (!ed.pEdit || ed.pTCenbl || text.size() < ed.pasteApartFrom)
        return false;
    QTextDocument &editor = m_view.editorDocument();
    if (at.document() != &editor || !ed.recorded.document())
        return false;
    // A copy costs what the editor holds, the paste what it pastes: a card's text is short
    // as a rule.
    std::unique_ptr<QTextDocument> copy(editor.clone());
    copy->setUndoRedoEnabled(false);
    reportChanges(*copy);
    EditorPaste paste;
    paste.text = text;
    paste.anchor = at.anchor();
    paste.position = at.position();
    // The format the caret's own insertText would give the text.
    paste.format = at.charFormat();
    paste.format.clearProperty(QTextFormat::ObjectType);
    paste.pending = ed.pending;
    ed.opening.startPaste(std::move(copy), ed.recorded.takeDocument(), std::move(paste),
                          [this] { finishEditorText(); });
    m_view.awaitEditorDocument();
    return true;
}

void BoardEditor::finishPaste(OpenedEditorText made)
{
    const PastedText &pasted = *made.paste;
    changeEditorQuietly([&](QTextDocument &) {
        m_view.setEditedEditorDocument(std::move(made.editor), pasted.caret, pasted.caret, pasted.changes);
    });
    std::unique_ptr<QTextDocument> recorded = std::move(made.recorded);
    if (pasted.changes.empty()) {
        ed.pending = pasted.pending;
    } else if (!pasted.change
               || recordEdit(pasted.change->at, pasted.change->beforeArchive, pasted.change->afterArchive)) {
        ed.pending.clear();
    } else {
        // A change that cannot be recorded stays pending, measured against the copy as it was.
        const HeldTextDocument held(*recorded);
        gAttrStringReplaceRange(*recorded, pasted.change->at, pasted.change->afterLength, pasted.change->before);
        ed.pending = pasted.pending;
    }
    ed.recorded.replaceDocument(std::move(recorded));
    ed.textAsEdited = std::move(made.edited);
    // The pasted text's runs take frames to free.
    releaseOnWorker(std::move(made));
    m_view.editorReady();
}

bool BoardEditor::replaceApart(qint64 at, const std::optional<QByteArray> &replaced,
                               const std::optional<QByteArray> &replacement)
{
    const qsizetype bytes = (replaced ? replaced->size() : 0) + (replacement ? replacement->size() : 0);
    if (bytes < ed.replaceApartFrom)
        return false;
    finishEditorText();
    BoardView::LentText lent = m_view.lendEditorDocument();
    EditorReplace replace;
    replace.at = at;
    replace.replaced = replaced;
    replace.replacement = replacement;
    replace.anchor = int(lent.anchor);
    replace.position = int(lent.position);
    replace.recordedAsEditor = ed.recorded.document() && ed.pending.isEmpty();
    std::unique_ptr<QTextDocument> recorded = ed.recorded.takeDocument();
    if (!recorded)
        recorded = std::make_unique<QTextDocument>();
    ed.opening.startReplace(std::move(lent.document), std::move(recorded), std::move(replace),
                            [this] { finishEditorText(); });
    m_view.awaitEditorDocument();
    return true;
}

void BoardEditor::finishReplace(OpenedEditorText made)
{
    const ReplacedText &replaced = *made.replace;
    if (!replaced.heldReplaced)
        TRACE(QStringLiteral("undo: the editor's text at %1 is not what the step replaced").arg(replaced.at));
    changeEditorQuietly([&](QTextDocument &) {
        m_view.setEditedEditorDocument(std::move(made.editor), replaced.anchor, replaced.position, replaced.changes);
    });
    // The next change the user makes starts from what the editor shows now.
    ed.recorded.replaceDocument(std::move(made.recorded));
    ed.pending.clear();
    ed.textAsEdited = std::move(made.edited);
    releaseOnWorker(std::move(made));
    m_view.editorReady();
}

} // namespace pinloft
