/*
 * Applies a long paste or an undo step's replacement to two documents, the editor's text and the
 * recorded copy, and gathers what the caller needs to put the result in place. A paste is made in
 * the editor's text first and then compared with the recorded copy to find the range that differs.
 * A replacement needs no comparison, as its step already holds both texts. Either way the change
 * reports are collected only while the editor's text is being edited, so setting up the caret or
 * updating the recorded copy adds none.
 */
#include "board/editor/editorpaste.h"

#include "board/editor/editortext.h"
#include "common/heldtextdocument.h"
#include "document/archive/attributedarchive.h"
#include "platform/task.h"

#include <QTextCursor>

namespace pinloft {

namespace {

// Keeps the changes the document reports while it lives, as the editor would hear them.
class ChangesHeard
{
public:
    // The connection names no context object, so the lambda runs directly in the thread that makes
    // the edit and the list is complete when the edit ends. The list must outlive this object.
    ChangesHeard(QTextDocument &document, std::vector<ContentsChange> &changes)
        : m_watch(QObject::connect(&document, &QTextDocument::contentsChange,
                                   [&changes](int position, int removed, int added) {
                                       changes.push_back({position, removed, added});
                                   }))
    {
    }
    // Without this the document would keep a lambda that refers to the caller's list after that
    // list is gone.
    ~ChangesHeard() { QObject::disconnect(m_watch); }
    ChangesHeard(const ChangesHeard &) = delete;
    ChangesHeard &operator=(const ChangesHeard &) = delete;

private:
    QMetaObject::Connection m_watch;
};

} // namespace

PastedText pasteInto(QTextDocument &editor, QTextDocument &recorded, const EditorPaste &paste)
{
    PastedText made;
    {
        // Declared before the hold so that it is destroyed after it: a report made as the hold
        // ends is still heard.
        const ChangesHeard heard(editor, made.changes);
        const HeldTextDocument held(editor);
        QTextCursor cursor(&editor);
        cursor.setPosition(paste.anchor);
        cursor.setPosition(paste.position, QTextCursor::KeepAnchor);
        cursor.insertText(paste.text, paste.format);
        made.caret = cursor.position();
    }
    made.pending = paste.pending;
    // characterCount() includes the final paragraph separator, hence the 1 taken off: an empty
    // document counts 1 and has length 0.
    for (const ContentsChange &c : made.changes)
        made.pending.add(c.position, c.added, editor.characterCount() - 1);
    if (made.changes.empty())
        return made;

    const HeldTextDocument heldEditor(editor);
    const HeldTextDocument heldRecorded(recorded);
    const std::optional<TextChange> change = textChangeBetween(recorded, editor, made.pending);
    if (!change)
        return made;
    // The copy takes the change while the step's texts are encoded; both only read the change.
    Task<QByteArray> before = Task<QByteArray>::beside([&] { return EncodeNSData(change->before, 0); });
    Task<QByteArray> after = Task<QByteArray>::beside([&] { return EncodeNSData(change->after, 0); });
    gAttrStringReplaceRange(recorded, change->at, change->before.length(), change->after);
    // take() waits for both encodings, which read the change by reference. Should the step be
    // refused, finishPaste swaps afterLength characters at this place for the old text to restore
    // the recorded copy.
    made.change = PastedChange{change->at, change->before, change->after.length(), before.take(), after.take()};
    return made;
}

ReplacedText replaceIn(QTextDocument &editor, QTextDocument &recorded, const EditorReplace &replace)
{
    // An absent text counts as empty: with nothing replaced this is a pure insertion, with no
    // replacement a pure removal.
    const AttributedString old = replace.replaced ? archivedText(*replace.replaced) : AttributedString();
    const AttributedString text = replace.replacement ? archivedText(*replace.replacement) : AttributedString();
    ReplacedText made;
    made.at = replace.at;
    // The editor's caret, moved by the change as the editor's own would be.
    QTextCursor caret(&editor);
    {
        const HeldTextDocument held(editor);
        caret.setPosition(replace.anchor);
        caret.setPosition(replace.position, QTextCursor::KeepAnchor);
        // Must be read before the edit below. It is only reported to the caller; the replacement
        // goes ahead either way.
        made.heldReplaced = gAttrStringGetRange(editor, replace.at, replace.at + old.length()) == old;
    }
    {
        const ChangesHeard heard(editor, made.changes);
        gAttrStringReplaceRange(editor, replace.at, old.length(), text);
    }
    made.anchor = caret.anchor();
    made.position = caret.position();
    if (replace.recordedAsEditor)
        gAttrStringReplaceRange(recorded, replace.at, old.length(), text);
    else
        gAttrStringSetPtr(recorded, gAttrStringGetPtr(editor));
    return made;
}

} // namespace pinloft
