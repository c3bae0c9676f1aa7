#pragma once
// Where the caret steps to in a text document, found in a few characters around it.
//
// QTextCursor's character and word moves ask the paragraph's QTextLayout, which computes the
// break attributes of the whole paragraph again after every change: in a paragraph of two
// million characters an arrow key after typing took the better part of a second. These read
// only a window of text around the position (widened while a cluster or word runs past it), so
// a step costs what the characters near the caret cost. Clusters stay whole: a surrogate pair,
// a letter with its combining marks, an emoji sequence.
#include <QString>

#include <utility>

class QTextDocument;

namespace pinloft {

// The caret place after position: the end of the grapheme cluster there, or the start of the
// next paragraph at a paragraph's end; position itself at the document's end.
int nextCaretPosition(const QTextDocument &document, int position);
// The caret place before position, as nextCaretPosition walks back.
int previousCaretPosition(const QTextDocument &document, int position);
// The word (or run of spaces or punctuation) position stands in or before, as a double click
// selects it: [first, second). Empty only in an empty paragraph.
std::pair<int, int> wordAt(const QTextDocument &document, int position);
// The characters of [from, to), read without a cursor (paragraph ends as U+2029): for a few
// characters out of a long paragraph.
QString charactersIn(const QTextDocument &document, int from, int to);

} // namespace pinloft
