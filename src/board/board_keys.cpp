// The keys a board reacts to in its normal view. They reach it from the main window's key
// catcher only, so they never act while the user types into a text field or the editor.
//
// Option+Tab, which steps through the items, is taken by the desktops' window switchers here:
// the items are stepped with Tab alone too. Shift+Tab steps through the figures, and
// Option+Shift+Tab through the items and then the figures.
#include "board/board.h"
#include "board/boardshell.h"

#include "common/cautiondlg.h"

namespace pinloft {

void Board::ActionKeyDownBoard(const QString &key, KeyModifiers modifiers)
{
    if (st.pMode != ViewNormal || key.isEmpty())
        return;
    switch (key.at(0).unicode()) {
    case 9:
        if (modifiers.option || !modifiers.shift)
            run(QStringLiteral("ItemSelectToggle"));
        if (!modifiers.shift)
            break;
        if (st.pDrawMode == 0)
            run(QStringLiteral("FigureSelectToggle"));
        else
            gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("図形の選択は操作モードで行ってください。"), QString());
        break;
    case 27:
        KeyDownEsc();
        break;
    case 8:
        if (st.pCmode > 1 || st.pDmode > 1 || (st.pCmode > 0 && st.pDmode > 0))
            run(QStringLiteral("ObjectDeleteSelect"));
        else if (st.pCmode == 1)
            run(QStringLiteral("ItemDelete"));
        else if (st.pDmode == 1)
            run(QStringLiteral("FigureDelete"));
        break;
    case 32:
        m_view.showOpenHand();
        break;
    default:
        break;
    }
}

void Board::KeyDownEsc()
{
    const qint64 tool = m_view.shell().paletteTool();
    if (tool != 0) {
        st.pIndexF = tool;
        m_view.shell().selectPaletteTool(0);
    } else {
        m_view.shell().selectPaletteTool(st.pIndexF);
    }
}

} // namespace pinloft
