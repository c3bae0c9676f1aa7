// Drawing a figure with the palette's tool: the line follows the pointer from the press, and
// the release makes the figure there; a click draws nothing.
#include "board/gestures/gestures.h"

#include "board/boardstate.h"
#include "board/boardview.h"

namespace pinloft {

void DrawFigureGesture::press(qint64 x, qint64 y, MouseKeys)
{
    m_parts.state.drag.pCodDD[0] = x;
    m_parts.state.drag.pCodDD[1] = y;
}

bool DrawFigureGesture::move(qint64 x, qint64 y, MouseKeys)
{
    DrawTempLine();
    m_parts.state.drag.pCodDD[2] = x;
    m_parts.state.drag.pCodDD[3] = y;
    DrawTempLine();
    return false;
}

void DrawFigureGesture::release(qint64 x, qint64 y, MouseKeys, bool moved)
{
    // A click draws nothing: a figure needs a drag.
    if (!moved)
        return;
    const BoardState &st = m_parts.board.state;
    const QPoint scroll = m_parts.board.view.scrollPosition();
    BoardDragState &d = m_parts.state.drag;
    const qint64 x1 = d.pCodDD[0] + scroll.x() + m_parts.board.sheet.pOSXoff;
    const qint64 y1 = d.pCodDD[1] + scroll.y() + m_parts.board.sheet.pOSYoff;
    d.pCodDD[2] = 0;
    d.pCodDD[3] = 0;
    m_parts.board.acts.makeFigure(x1, y1, x + scroll.x() + m_parts.board.sheet.pOSXoff, y + scroll.y() + m_parts.board.sheet.pOSYoff);
}

void DrawFigureGesture::DrawTempLine()
{
    const BoardDragState &d = m_parts.state.drag;
    if (m_parts.board.state.pDrawMode <= 0 || (d.pCodDD[2] == 0 && d.pCodDD[3] == 0))
        return;
    m_parts.state.drag.pDrawKind = QStringLiteral("DrawTempLine");
    m_parts.board.view.requestPaint(4);
}

} // namespace pinloft
