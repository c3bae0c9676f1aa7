#pragma once
// Find inside the board: the search step over one text, the walk over the text cards that
// opens the editor at each hit, and its three entries (the find dialog, the toolbar's field and
// find in files opening the board at a hit). It owns where the search goes on (FindState).
#include "board/boardpart.h"
#include "board/boardstate.h"
#include "common/searchsplit.h"

#include <QString>
#include <QStringList>

namespace pinloft {

class BoardEditor;

class BoardFind : private BoardPart
{
public:
    BoardFind(const BoardContext &board, BoardEditor &editor);
    BoardFind(const BoardFind &) = delete;
    BoardFind &operator=(const BoardFind &) = delete;

    FindState &state() { return find; }
    const FindState &state() const { return find; }

    SearchSel GetNextSearchString(const QString &text, const QStringList &words) const;
    void GenFindDlg();
    void GenFindDlg2(qint64 start, qint64 position);
    void GenFindDlg1(const QString &text);
    void GenFindDlgFromFind(qint64 item, qint64 position, const QString &text);
    // Brings card n into the canvas (in the normal view) before the editor opens on it.
    void scrollItemIntoView(qint64 n);

private:
    BoardEditor &m_editor;
    FindState find;
};

} // namespace pinloft
