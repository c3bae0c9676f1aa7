// "書類の設定...": the document settings window loaded from the document, and after "保存" its
// values stored into the document's settings and applied to the open board, as one undo step.
#include "board/dialogs/boarddialogs.h"
#include "board/boardshell.h"
#include "board/boardview.h"

#include "common/dialogfields/boardwinpreffields.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "common/userinteraction.h"
#include "document/page/page.h"
#include "document/undo/undodocpref.h"
#include "document/undo/undojournal.h"

namespace pinloft {

// When loading reports failure the user is warned, but the fields are still returned and the
// window can open with them.
BoardWinPrefFields BoardDialogs::boardWinPrefFields() const
{
    BoardWinPrefFields d = BoardWinPrefFields::initial();
    if (!loadBoardWinPref(d, page().pPref, page().pPrefS))
        gCautionDlg1(m_view.shell().dialogParent(), undefinedFontSizeMessage(), QString());
    return d;
}

void BoardDialogs::applyBoardWinPref(const BoardWinPrefFields &d)
{
    if (!d.pReturn)
        return;
    // Must be taken before storeBoardWinPref overwrites the settings, or the comparison at the end
    // would have nothing to compare with.
    const DocPrefSettings before = docPrefSettingsOf(page());
    const SizeChoice size = readSizeChoice(d);
    storeBoardWinPref(d, page().pPref, page().pPrefS);
    m_acts.repaintAll();
    m_acts.markChanged();

    const qint64 styled = size.styled ? 1 : 0;
    // Going from 1 to 0 asks first. Declining leaves Styled at 1, while the other settings are
    // stored and applied all the same. Other combinations, such as 0 to 1, are written without a
    // question.
    if (page().pPref[docpref::Styled] == 1 && styled == 0) {
        if (gConfirmDlg(m_view.shell().dialogParent(), QStringLiteral("変更する"),
                        QStringLiteral("変更すると、スタイル情報は全て失われます。本当に変更しますか？"),
                        QStringLiteral("この操作は取り消しできません。"))) {
            page().pPref[docpref::Styled] = 0;
            m_acts.repaintAll();
        }
    } else {
        page().pPref[docpref::Styled] = styled;
    }
    m_acts.applySheetSize(size.paper, size.mode);
    m_acts.showDocPref();
    // Read after the sheet size is applied, so that the undo record covers it too. Saving
    // unchanged settings adds no undo step.
    const DocPrefSettings after = docPrefSettingsOf(page());
    if (after != before)
        UndoPut(page(), {docPrefRecord(before, after)});
}

void BoardDialogs::GenPrefDlg()
{
    // Puts typed text into the document before the window is filled and run.
    m_acts.commitEditor();
    BoardWinPrefFields d = boardWinPrefFields();
    {
        // The block ends the disabler's life when the window closes, before the answer is applied
        // and may ask its own question.
        AppMenuDisabler modal;
        gUi().runBoardWinPref(d, m_view.shell().dialogParent());
    }
    applyBoardWinPref(d);
}

} // namespace pinloft
