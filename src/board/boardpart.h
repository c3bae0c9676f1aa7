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
        : page(board.page), st(board.state), views(board.views), m_view(board.view), m_documentPath(board.documentPath),
          m_recorder(board.recorder), m_acts(board.acts)
    {
    }
    ~BoardPart() = default;
    BoardPart(const BoardPart &) = delete;
    BoardPart &operator=(const BoardPart &) = delete;

    // The context again, for the helpers a part hands it on to.
    BoardContext context() const { return {page, st, views, m_view, m_documentPath, m_recorder, m_acts}; }
    // The document's value of a setting, by index.
    qint64 pref(int index) const;

    // A reference writes even from a const function: one that only reads the records takes
    // `const Page &page = BoardPart::page;` first, since a record handed out for writing is
    // noted as changed (and drawn and indexed again).
    Page &page;
    BoardState &st;
    const ViewState &views;
    BoardView &m_view;
    const QString &m_documentPath;
    BoardRecorder &m_recorder;
    BoardActs &m_acts;
};

} // namespace pinloft
