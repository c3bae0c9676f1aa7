// Stand-ins for the drops of parts-palette entries and board object data, until the parts
// transfer takes them: such a drop is refused like any thing the board cannot use.
#include "board/board.h"

#include "board/boardshell.h"
#include "common/cautiondlg.h"

namespace pinloft {

namespace {

void refuseDrop(BoardView &view)
{
    gCautionDlg1(view.shell().dialogParent(), QStringLiteral("未対応のファイルタイプなので、ドロップできません。"),
                 QString());
}

} // namespace

void Board::MakeItemDropFennik(qint64, qint64, qint64)
{
    refuseDrop(m_view);
}

void Board::MakeItemDropParts(const BoardDragItem &, const QString &, qint64, qint64)
{
    refuseDrop(m_view);
}

} // namespace pinloft
