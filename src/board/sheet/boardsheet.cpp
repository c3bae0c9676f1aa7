// The sheet's extent and view offsets: set when a board opens, from the document's bounds, and
// reaching to the canvas's edge where the sheet fits in it.
#include "board/sheet/boardsheet.h"

#include "common/docprefs.h"
#include "document/page/page.h"

namespace pinloft {

BoardSheet::BoardSheet(Page &page, BoardState &state, BoardView &view, BoardActs &acts)
    : m_page(page), m_state(state), m_view(view), m_acts(acts)
{
}

qint64 BoardSheet::pref(int index) const
{
    return m_page.pPref[size_t(index)];
}

bool BoardSheet::unbounded() const
{
    return pref(docpref::Paper) == docpref::PaperUnbounded;
}

void BoardSheet::reset(qint64 width, qint64 height)
{
    m_sheet.pOSXmin = 0;
    m_sheet.pOSYmin = 0;
    m_sheet.pOSXmax = width;
    m_sheet.pOSYmax = height;
    m_sheet.pOSWidth = m_sheet.pOSXmax - m_sheet.pOSXmin;
    m_sheet.pOSHeight = m_sheet.pOSYmax - m_sheet.pOSYmin;
}

void BoardSheet::InitOffset()
{
    m_sheet.pOSXmin = pref(docpref::MinX);
    m_sheet.pOSYmin = pref(docpref::MinY);
    m_sheet.pOSXmax = pref(docpref::MaxX);
    m_sheet.pOSYmax = pref(docpref::MaxY);
    m_sheet.pOSWidth = m_sheet.pOSXmax - m_sheet.pOSXmin;
    m_sheet.pOSHeight = m_sheet.pOSYmax - m_sheet.pOSYmin;
    m_sheet.pOSXoff = m_sheet.pOSXmin;
    m_sheet.pOSYoff = m_sheet.pOSYmin;
}

void BoardSheet::reachCanvas(qint64 maxX, qint64 maxY)
{
    m_sheet.pOSXmax = maxX;
    m_sheet.pOSYmax = maxY;
    m_sheet.pOSWidth = m_sheet.pOSXmax - m_sheet.pOSXmin;
    m_sheet.pOSHeight = m_sheet.pOSYmax - m_sheet.pOSYmin;
}

} // namespace pinloft
