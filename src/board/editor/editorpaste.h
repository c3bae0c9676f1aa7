#pragma once
// Long changes of the in-place editor's text made on a worker thread, a paste and an undo
// step's replacement: inserting or removing tens of thousands of paragraphs of a text document
// holds the window for many frames, twice over, as the recorded copy takes the change too. The
// worker changes both documents as the editor's own change would have, and tells what the
// undo step records.
#include "common/textchange.h"

#include <QByteArray>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>

#include <memory>
#include <optional>
#include <vector>

namespace pinloft {

struct EditorPaste {
    QString text;
    // The caret's selection and the format its typing takes.
    int anchor = 0;
    int position = 0;
    QTextCharFormat format;
    // What changed in the editor since the last recorded change (none as a rule).
    ChangedSpan pending;
};

struct PastedChange {
    qsizetype at = 0;
    AttributedString before;
    qsizetype afterLength = 0;
    // The two texts as the undo step stores them.
    QByteArray beforeArchive;
    QByteArray afterArchive;
};

struct PastedText {
    // The changes as the editor's document reported them, and the caret after the pasted text.
    std::vector<ContentsChange> changes;
    int caret = 0;
    // What the editor changed since its last recorded change, the paste included.
    ChangedSpan pending;
    // Nothing when the text reads as it did (a selection pasted over by itself).
    std::optional<PastedChange> change;
};

// Pastes into editor (a copy of the editor's document, with a layout that reports changes) as
// the editor's caret would, and records the change into recorded (the editor's text as of the
// last recorded change), which it leaves as is when nothing changed.
PastedText pasteInto(QTextDocument &editor, QTextDocument &recorded, const EditorPaste &paste);

struct EditorReplace {
    qint64 at = 0;
    std::optional<QByteArray> replaced;
    std::optional<QByteArray> replacement;
    // The caret's selection.
    int anchor = 0;
    int position = 0;
    // The recorded copy reads as the editor does (no change waits to be recorded): it takes
    // the same replacement; else it becomes the editor's text.
    bool recordedAsEditor = true;
};

struct ReplacedText {
    qint64 at = 0;
    std::vector<ContentsChange> changes;
    int anchor = 0;
    int position = 0;
    // The editor held what the step replaced.
    bool heldReplaced = true;
};

// Replaces the step's text at its place in editor (the editor's document, with its layout
// that reports changes) and in recorded (its recorded copy), as the replay of an undo step does.
ReplacedText replaceIn(QTextDocument &editor, QTextDocument &recorded, const EditorReplace &replace);

} // namespace pinloft
