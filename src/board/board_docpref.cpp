// The board shown by its document settings as they now are: after the settings window stored
// them (dialogs/docprefdialog.cpp), and after an undo or redo put them back.
#include "board/board.h"

#include "common/docprefs.h"

namespace pinloft {

void Board::showDocPref()
{
    m_editor.InitEditField1(pref(docpref::Styled) >= 1);
    m_views.followSheet(m_sheet.unbounded());
    m_view.viewModeChanged();
    m_view.documentResized();
}

void Board::UndoDocPref()
{
    // A restored sheet size needs the offsets and the picture made afresh.
    m_sheet.InitOffset();
    m_page.pOffScr = QImage();
    fullRepaint();
    showDocPref();
}

} // namespace pinloft
