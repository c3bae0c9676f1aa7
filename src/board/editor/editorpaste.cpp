#include "board/editor/editorpaste.h"

#include "common/heldtextdocument.h"
#include "document/archive/attributedarchive.h"
#include "platform/task.h"

#include <QTextCursor>

namespace pinloft {

PastedText pasteInto(QTextDocument &editor, QTextDocument &recorded, const EditorPaste &paste)
{
    PastedText made;
    made.pending = paste.pending;
    const QMetaObject::Connection watch =
        QObject::connect(&editor, &QTextDocument::contentsChange, [&](int position, int removed, int added) {
            made.changes.push_back({position, removed, added});
            made.pending.add(position, added, editor.characterCount() - 1);
        });
    {
        const HeldTextDocument held(editor);
        QTextCursor cursor(&editor);
        cursor.setPosition(paste.anchor);
        cursor.setPosition(paste.position, QTextCursor::KeepAnchor);
        cursor.insertText(paste.text, paste.format);
        made.caret = cursor.position();
    }
    QObject::disconnect(watch);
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
    made.change = PastedChange{change->at, change->before, change->after.length(), before.take(), after.take()};
    return made;
}

} // namespace pinloft
