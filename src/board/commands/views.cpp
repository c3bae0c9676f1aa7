// The three views of a board (normal, whole, list) and the tool strip that switches them.
#include "board/board.h"

#include <algorithm>

namespace pinloft {

qint64 separatorDragPosition(qint64 y, qint64 paneHeight, qint64 limitUpper, qint64 limitLower)
{
    if (y < limitUpper)
        return limitUpper;
    return std::min(y, paneHeight - limitLower);
}


void Board::SegmentedControl1_Action(qint64 index)
{
    if (index == 1 && m_state.pMode != ViewList) {
        // The editor stands over the canvas: it goes with the view it was opened in.
        m_editor.closeEditor();
        m_state.pMode = ViewList;
        m_state.segment = 1;
        m_view.viewModeChanged();
    } else if (index == 0 && m_state.pMode == ViewList) {
        m_editor.closeEditor();
        // Back to the board view the popup shows, with the selection made in the lists.
        m_state.pMode = m_state.viewRow;
        m_state.segment = 0;
        SetSelFromList(m_view.listSelection(false), m_view.listSelection(true));
        m_view.viewModeChanged();
    }
}

void Board::SegmentedControl3_Action()
{
    const bool before = m_state.pEoffs;
    m_state.pEoffs = true;
    m_view.requestPaint(0);
    m_state.pEoffs = before;
}

void Board::PopupMenu1_Change(qint64 row)
{
    if (row != 0 && row != 1)
        return;
    m_state.viewRow = row;
    if (row == m_state.pMode)
        return;
    m_editor.closeEditor();
    m_state.pMode = row;
    m_view.viewModeChanged();
}

} // namespace pinloft
