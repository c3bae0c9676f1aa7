#pragma once
// The change a run of edits made to a text document, given as one range replaced (or as
// several, far apart) and found from the places Qt reports the edits at and the document as it
// was: recording a keystroke costs what the keystroke touched, not the whole text.
#include "common/attributedstring.h"

#include <optional>
#include <vector>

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

// The parts of a document its changes touched since the last clear, each with the range of
// the text as it was then that it replaced: edits far apart in a long text stay apart, and
// each is read again alone.
class ChangedParts {
public:
    struct Part {
        qsizetype start = 0, end = 0;       // in the document now
        qsizetype oldStart = 0, oldEnd = 0; // in the text as it was at the clear
    };

    // Starts again from a text of that length.
    void clear(qsizetype length);
    // Everything counts as changed until the next clear.
    void changeAll() { m_all = true; }
    // One change as QTextDocument::contentsChange reports it, with the document's length
    // after it.
    void add(qsizetype position, qsizetype added, qsizetype length);

    bool all() const { return m_all; }
    // In order, none touching another.
    const std::vector<Part> &parts() const { return m_parts; }
    qsizetype lengthAtClear() const { return m_lengthAtClear; }
    qsizetype length() const { return m_length; }

    // More parts than this become one.
    static constexpr size_t kMostParts = 256;

private:
    std::vector<Part> m_parts;
    qsizetype m_lengthAtClear = 0;
    qsizetype m_length = 0;
    bool m_all = false;
};

// One change as QTextDocument::contentsChange reports it.
struct ContentsChange {
    int position = 0;
    int removed = 0;
    int added = 0;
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
// as `before` lie in the parts: only the paragraphs each part touches, and one on each side,
// are read again, so a long text of many paragraphs costs what was edited. Parts that do not
// fit the two texts' lengths have missed a change: the whole document is read.
AttributedString textAfterChanges(const AttributedString &before, const QTextDocument &after,
                                  const ChangedParts &parts);

} // namespace pinloft
