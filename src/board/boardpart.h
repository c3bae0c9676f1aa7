#pragma once
// The start of every part of the board: what its BoardContext gives, under the names the
// parts' code reads, and the document's settings by index. A part inherits it privately, so
// that nothing outside the part reaches the board through it.
#include "board/boardcontext.h"

namespace pinloft {

class BoardPart
{
protected:
    explicit BoardPart(const BoardContext &board)
        : st(board.state), views(board.views), sheet(board.sheet), m_view(board.view), m_documentPath(board.documentPath),
          m_recorder(board.recorder), m_acts(board.acts), m_page(board.page)
    {
    }
    ~BoardPart() = default;
    BoardPart(const BoardPart &) = delete;
    BoardPart &operator=(const BoardPart &) = delete;

    // The context again, for the helpers a part hands it on to.
    BoardContext context() const { return {m_page, st, views, sheet, m_view, m_documentPath, m_recorder, m_acts}; }
    // The document's value of a setting, by index.
    qint64 pref(int index) const;

    // The document: for reading only in a const function, where a record indexed is not
    // noted as changed (and so not drawn and indexed again); for writing in the others.
    const Page &page() const { return m_page; }
    Page &page() { return m_page; }

    BoardState &st;
    const ViewState &views;
    const SheetState &sheet;
    BoardView &m_view;
    const QString &m_documentPath;
    BoardRecorder &m_recorder;
    BoardActs &m_acts;

private:
    Page &m_page;
};

} // namespace pinloft
