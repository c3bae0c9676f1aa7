#pragma once
// The change a run of edits made to a text document, given as one range replaced and found
// from the places Qt reports the edits at and the document as it was: recording a keystroke
// costs what the keystroke touched, not the whole text.
#include "common/attributedstring.h"

#include <optional>

class QTextDocument;

namespace pinloft {

// Qt tells where a document changed (QTextDocument::contentsChange) only to documents with
// a layout; this gives the document one that lays nothing out, for documents shown by other
// means. Does nothing when the document has it already.
void reportChanges(QTextDocument &document);

// The part of a document its changes touched since the last clear: every character outside
// [start, length - suffix) is as it was.
class ChangedSpan {
public:
    // One change as QTextDocument::contentsChange reports it, with the document's length
    // after it.
    void add(qsizetype position, qsizetype added, qsizetype length);
    bool isEmpty() const { return m_start < 0; }
    void clear() { m_start = -1, m_suffix = 0; }
    qsizetype start() const { return m_start; }
    qsizetype suffix() const { return m_suffix; }

private:
    qsizetype m_start = -1;
    qsizetype m_suffix = 0;
};

struct TextChange {
    qsizetype at = 0;
    AttributedString before; // what [at, at + before.length()) held
    AttributedString after;  // what stands there now
};

// The change from before to after, two documents that differ only inside the span of after,
// widened to whole paragraphs where a paragraph's alignment changed; nothing when the span
// reads the same in both.
std::optional<TextChange> textChangeBetween(const QTextDocument &before, const QTextDocument &after,
                                            const ChangedSpan &span);

// The whole text of a document (as gAttrStringGetPtr reads it) whose changes since it read
// as `before` lie in the span: only the paragraphs the span touches, and one on each side,
// are read again, so a long text of many paragraphs costs what was edited.
AttributedString textAfterChanges(const AttributedString &before, const QTextDocument &after,
                                  const ChangedSpan &span);

} // namespace pinloft
