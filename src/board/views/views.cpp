// The three views of a board (normal, whole, list) and the tool strip that switches them.
#include "board/views/boardviews.h"

#include "board/boardcontext.h"
#include "board/boardstate.h"
#include "board/boardview.h"

#include <algorithm>

namespace pinloft {

qint64 separatorDragPosition(qint64 y, qint64 paneHeight, qint64 limitUpper, qint64 limitLower)
{
    if (y < limitUpper)
        return limitUpper;
    return std::min(y, paneHeight - limitLower);
}

BoardViews::BoardViews(Page &page, BoardState &state, BoardView &view, BoardActs &acts)
    : m_page(page), m_state(state), m_view(view), m_acts(acts)
{
}

void BoardViews::reset()
{
    m_views.pSepYLimU = 120;
    m_views.pSepYLimL = 100;
    m_views.segment = 0;
    m_views.pMode = ViewNormal;
}

void BoardViews::followSheet(bool unbounded)
{
    if (unbounded) {
        m_views.viewPopupEnabled = true;
    } else {
        m_views.viewRow = 0;
        m_views.viewPopupEnabled = false;
    }
}

void BoardViews::SegmentedControl1_Action(qint64 index)
{
    if (index == 1 && m_views.pMode != ViewList) {
        // The editor stands over the canvas: it goes with the view it was opened in.
        m_acts.closeEditor();
        m_views.pMode = ViewList;
        m_views.segment = 1;
        m_view.viewModeChanged();
    } else if (index == 0 && m_views.pMode == ViewList) {
        m_acts.closeEditor();
        // Back to the board view the popup shows, with the selection made in the lists.
        m_views.pMode = m_views.viewRow;
        m_views.segment = 0;
        SetSelFromList(m_view.listSelection(false), m_view.listSelection(true));
        m_view.viewModeChanged();
    }
}

void BoardViews::SegmentedControl3_Action()
{
    const bool before = m_state.pEoffs;
    m_state.pEoffs = true;
    m_view.requestPaint(0);
    m_state.pEoffs = before;
}

void BoardViews::PopupMenu1_Change(qint64 row)
{
    if (row != 0 && row != 1)
        return;
    m_views.viewRow = row;
    if (row == m_views.pMode)
        return;
    m_acts.closeEditor();
    m_views.pMode = row;
    m_view.viewModeChanged();
}

void BoardViews::showSheet()
{
    if (m_views.pMode == ViewList)
        SegmentedControl1_Action(0);
    if (m_views.pMode == ViewWhole)
        PopupMenu1_Change(ViewNormal);
}

} // namespace pinloft
