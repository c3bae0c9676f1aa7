// Minimal forms of the object makers that the mouse calls, until the board's object files
// provide them: a figure drawn with the figure tool and a new card at a point.
#include "board/board.h"

#include "board/boardprefs.h"
#include "board/boardshell.h"
#include "common/appsettings.h"
#include "common/cautiondlg.h"
#include "document/cardkinds.h"

namespace pinloft {

void Board::MakeFigure(qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    mouse.drag.pCodDD[2] = 0;
    mouse.drag.pCodDD[3] = 0;
    if (qAbs(x2 - x1) < pref(docpref::MinObjectWidth) && qAbs(y2 - y1) < pref(docpref::MinObjectHeight)) {
        gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("最小サイズ以下の図形は作成できません。"), QString());
        return;
    }
    static const QLatin1StringView kinds[] = {figurekind::Line, figurekind::LineTE, figurekind::LineTB,
                                              figurekind::Rect, figurekind::Oval};
    if (st.pDrawMode < 1 || st.pDrawMode > 5)
        return;
    UndoFigureMake v;
    v.kind = QString(kinds[st.pDrawMode - 1]);
    v.pen = 1;
    v.color = 0;
    v.colorF = -1;
    v.x1 = x1, v.y1 = y1, v.x2 = x2, v.y2 = y2;
    MakeFigure2(v, true);
}

void Board::MakeItemNew(qint64 x, qint64 y)
{
    const auto &gPref = gAppSettings().gPref;
    const QPoint scroll = m_view.scrollPosition();
    UndoItemMake v;
    v.itemkind = QString(cardkind::Text);
    // MakeItem takes a canvas point; a sheet of unbounded size counts from its extent's corner.
    v.x = x - scroll.x() + (unbounded() ? st.pOSXmin : 0);
    v.y = y - scroll.y() + (unbounded() ? st.pOSYmin : 0);
    v.w = qMax<qint64>(gPref[pref::NewItemWidth], pref(docpref::MinObjectWidth));
    v.h = qMax<qint64>(gPref[pref::NewItemHeight], pref(docpref::MinObjectHeight));
    v.frame = 1;
    v.bkclr = gPref[pref::TextItemBackground];
    MakeItem(v, true);
    openEditorOnItem(page.pCIcnt, false);
}

} // namespace pinloft
