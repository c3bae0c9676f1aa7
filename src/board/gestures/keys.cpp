// The keys a board reacts to in its normal view. They reach it from the main window's key
// catcher only, so they never act while the user types into a text field or the editor. Which
// key does what is the table of common/boardkeys.h, which the key help shows.
#include "board/gestures/boardgestures.h"
#include "board/boardshell.h"

#include "common/boardkeys.h"
#include "common/cautiondlg.h"

namespace pinloft {

void BoardGestures::ActionKeyDownBoard(const QString &key, KeyModifiers modifiers)
{
    if (views.pMode != ViewNormal || key.isEmpty())
        return;
    if (key.at(0).unicode() == 32) {
        m_view.showOpenHand();
        return;
    }
    Qt::KeyboardModifiers held;
    held.setFlag(Qt::ShiftModifier, modifiers.shift);
    held.setFlag(Qt::AltModifier, modifiers.option);
    const std::optional<BoardGesture> gesture = boardKeyGesture(boardKeyOfCharacter(key.at(0)), held);
    if (!gesture)
        return;
    const auto stepFigures = [this] {
        if (st.pDrawMode == 0)
            m_acts.runCommand(QStringLiteral("FigureSelectToggle"));
        else
            gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("図形の選択は操作モードで行ってください。"), QString());
    };
    switch (*gesture) {
    case BoardGesture::StepItems:
        m_acts.runCommand(QStringLiteral("ItemSelectToggle"));
        break;
    case BoardGesture::StepFigures:
        stepFigures();
        break;
    case BoardGesture::StepBoth:
        m_acts.runCommand(QStringLiteral("ItemSelectToggle"));
        stepFigures();
        break;
    case BoardGesture::PutToolAway:
        KeyDownEsc();
        break;
    case BoardGesture::DeleteSelection:
        if (st.pCmode > 1 || st.pDmode > 1 || (st.pCmode > 0 && st.pDmode > 0))
            m_acts.runCommand(QStringLiteral("ObjectDeleteSelect"));
        else if (st.pCmode == 1)
            m_acts.runCommand(QStringLiteral("ItemDelete"));
        else if (st.pDmode == 1)
            m_acts.runCommand(QStringLiteral("FigureDelete"));
        break;
    default:
        break;
    }
}

void BoardGestures::KeyDownEsc()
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
