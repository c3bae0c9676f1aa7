// A long paste into the in-place editor: made on a worker while the editor waits for it, then
// put in place and recorded as the editor's own paste would have been.
#include "board/editor/boardeditor.h"

#include "board/boardview.h"
#include "common/heldtextdocument.h"
#include "common/releaseonworker.h"

#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace pinloft {

namespace {

// About what a frame's time inserts into a document, paragraphs and the recorded copy's
// change included; shorter pastes go in at once.
constexpr qsizetype kPastedOnWorker = 32 * 1024;

} // namespace

bool BoardEditor::takePaste(const QString &text, const QTextCursor &at)
{
    if (!ed.pEdit || ed.pTCenbl || text.size() < kPastedOnWorker)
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
        m_view.setEditedEditorDocument(std::move(made.editor), pasted.caret, pasted.changes);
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
    // The pasted text's runs take frames to free.
    releaseOnWorker(std::move(made));
    m_view.editorReady();
}

} // namespace pinloft
