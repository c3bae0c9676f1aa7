#pragma once
// A text document held in one edit block for a while, for cursors that move or read in long
// paragraphs.
//
// Outside an edit block every QTextCursor move asks the paragraph's QTextLayout for the
// caret's line (QTextCursor keeps the caret's x for moves up and down), which itemizes the
// whole paragraph again after each change, which in a paragraph of millions of characters
// holds the window for frames. Inside one Qt leaves that for later. Code that finds lines by other means can
// hold the document while it uses cursors. The block's end emits contentsChanged even when
// nothing changed; contentsChange tells the two apart where the document has a layout.
#include <QTextCursor>
#include <QTextDocument>

namespace pinloft {

class HeldTextDocument
{
public:
    explicit HeldTextDocument(QTextDocument &document) : m_cursor(&document) { m_cursor.beginEditBlock(); }
    ~HeldTextDocument() { m_cursor.endEditBlock(); }
    HeldTextDocument(const HeldTextDocument &) = delete;
    HeldTextDocument &operator=(const HeldTextDocument &) = delete;

private:
    QTextCursor m_cursor;
};

} // namespace pinloft
