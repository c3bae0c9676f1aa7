// "書類の設定...": the document settings window loaded from the document, and after "保存" its
// values stored into the document's settings and applied to the open board, as one undo step.
#include "board/board.h"
#include "board/boardshell.h"

#include "common/dialogfields/boardwinpreffields.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "common/userinteraction.h"
#include "document/undo/undodocpref.h"
#include "document/undo/undojournal.h"

namespace pinloft {

BoardWinPrefFields Board::boardWinPrefFields() const
{
    BoardWinPrefFields d = BoardWinPrefFields::initial();
    if (!loadBoardWinPref(d, page.pPref, page.pPrefS))
        gCautionDlg1(m_view.shell().dialogParent(), undefinedFontSizeMessage(), QString());
    return d;
}

void Board::applyBoardWinPref(const BoardWinPrefFields &d)
{
    if (!d.pReturn)
        return;
    const DocPrefSettings before = docPrefSettingsOf(page);
    const SizeChoice size = readSizeChoice(d);
    storeBoardWinPref(d, page.pPref, page.pPrefS);
    fullRepaint();
    wChanged(true);

    const qint64 styled = size.styled ? 1 : 0;
    if (pref(docpref::Styled) == 1 && styled == 0) {
        if (gConfirmDlg(m_view.shell().dialogParent(), QStringLiteral("変更する"),
                        QStringLiteral("変更すると、スタイル情報は全て失われます。本当に変更しますか？"),
                        QStringLiteral("この操作は取り消しできません。"))) {
            page.pPref[docpref::Styled] = 0;
            fullRepaint();
        }
    } else {
        page.pPref[docpref::Styled] = styled;
    }
    GenPrefDlg2(size.paper, size.mode);
    showDocPref();
    const DocPrefSettings after = docPrefSettingsOf(page);
    if (after != before)
        UndoPut(page, {docPrefRecord(before, after)});
}

void Board::showDocPref()
{
    InitEditField1(pref(docpref::Styled) >= 1);
    if (unbounded()) {
        st.viewPopupEnabled = true;
    } else {
        st.viewRow = 0;
        st.viewPopupEnabled = false;
    }
    m_view.viewModeChanged();
    m_view.documentResized();
}

void Board::UndoDocPref()
{
    // A restored sheet size needs the offsets and the picture made afresh.
    InitOffset();
    page.pOffScr = QImage();
    fullRepaint();
    showDocPref();
}

void Board::GenPrefDlg()
{
    EditFieldDone();
    BoardWinPrefFields d = boardWinPrefFields();
    {
        AppMenuDisabler modal;
        gUi().runBoardWinPref(d, m_view.shell().dialogParent());
    }
    applyBoardWinPref(d);
}

} // namespace pinloft
