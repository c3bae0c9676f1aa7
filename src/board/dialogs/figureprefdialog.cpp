// The figure settings command: the dialog filled from the current figure, and its answer
// applied to the figure as one undo step.
#include "board/dialogs/boarddialogs.h"
#include "board/undo/boardrecorder.h"
#include "board/boardobjects_p.h"
#include "board/boardshell.h"
#include "board/boardstate.h"
#include "board/boardview.h"

#include "common/docprefs.h"
#include "common/dialogfields/figureprefdlgfields.h"
#include "common/userinteraction.h"
#include "document/page/page.h"

namespace pinloft {

// Figures count from 1, so index 0 is never live. A record without a kind counts as live, since
// only "del" marks a deleted one.
bool BoardDialogs::liveFigure(qint64 n) const
{
    return n >= 1 && n < page().pDItem.size() && page().pDItem[n].kind.value_or(QString()) != QLatin1String("del");
}

// Reads the record without checking n, so the caller must have tested it with liveFigure.
FigurePrefDlgFields BoardDialogs::figurePrefFields(qint64 n) const
{
    FigurePrefDlgFields d = FigurePrefDlgFields::initial();
    const FigureRecord &fig = page().pDItem[n];
    const QString kind = fig.kind.value_or(QString());
    DialogFields &f = d.f;
    d.pKname = kind;
    d.pLimX = page().pPref[docpref::MinObjectWidth];
    d.pLimY = page().pPref[docpref::MinObjectHeight];
    f.texts[QStringLiteral("StaticText1")] = QStringLiteral("種別 : ") + kind;
    f.texts[QStringLiteral("EditField1")] = QString::number(fig.x1.value_or(0));
    f.texts[QStringLiteral("EditField2")] = QString::number(fig.y1.value_or(0));
    f.texts[QStringLiteral("EditField3")] = QString::number(fig.x2.value_or(0));
    f.texts[QStringLiteral("EditField4")] = QString::number(fig.y2.value_or(0));
    f.popupRows[QStringLiteral("PopupMenu3")] = groupNames(page());
    // The record keeps a group number while the popup works with rows, so the number is translated
    // here.
    f.rows[QStringLiteral("PopupMenu3")] = groupRowOf(page(), fig.gno.value_or(0));
    f.texts[QStringLiteral("StaticText4")] = QStringLiteral("終点座標x : ");
    f.texts[QStringLiteral("StaticText5")] = QStringLiteral("終点座標y : ");
    // The three line kinds become rows 0 to 2 of the popup. For any other kind the popup is
    // disabled, as there is no line end to choose.
    if (kind == QLatin1String("line"))
        FigurePref_PopupMenu1(d, 0);
    else if (kind == QLatin1String("lineTE"))
        FigurePref_PopupMenu1(d, 1);
    else if (kind == QLatin1String("lineTB"))
        FigurePref_PopupMenu1(d, 2);
    else
        f.enabled[QStringLiteral("PopupMenu1")] = false;
    // A missing pen counts as 1, and a row is the pen minus one: pen 3 selects row 2. Filled
    // figures have one more choice, so pen 0 selects row 6 there.
    const qint64 pen = fig.pen.value_or(1);
    if (d.filled()) {
        f.popupRows[QStringLiteral("PopupMenu2")] = figurePenRows(true);
        // A figure drawn without a line shows "なし", the row that stands for it.
        FigurePref_PopupMenu2(d, pen <= 0 ? 6 : pen - 1);
    } else {
        FigurePref_PopupMenu2(d, pen - 1);
    }
    // A missing line colour falls back to 0, a missing fill colour to -1. The fill is read for
    // filled kinds alone.
    d.pColorL = fig.color.value_or(0);
    if (d.filled())
        d.pColorF = fig.colorF.value_or(-1);
    return d;
}

// Works in three steps: gather the new values, record them for undo, then write them to the
// figure. A cancelled dialog or a figure that is no longer live changes nothing.
void BoardDialogs::applyFigurePref(qint64 n, const FigurePrefDlgFields &d)
{
    if (!d.pReturn || !liveFigure(n))
        return;
    FigurePrefChoice after;
    // Keeps the row inside the group list: with 4 groups, row 7 becomes 3. With no groups the
    // result is 0, the lookup below finds none and gno stays as it was.
    after.groupIndex = std::clamp<qint64>(d.pNo, 0, std::max<qint64>(0, page().pGroup.size() - 1));
    after.x1 = d.pX1;
    after.y1 = d.pY1;
    after.x2 = d.pX2;
    after.y2 = d.pY2;
    after.pen = d.pPen;
    after.colorL = d.pColorL;
    FigureRecord &fig = page().pDItem[n];
    // An unfilled figure keeps the fill colour it has, whatever the dialog holds.
    after.colorF = d.filled() ? d.pColorF : fig.colorF.value_or(-1);
    after.kindCode = d.pKind;
    // Has to come before the assignments: the call receives the new values alone, so the old ones
    // must still be in the record.
    m_recorder.recordFigurePref(n, after);
    const GroupRecord *group = after.groupIndex < page().pGroup.size() ? &page().pGroup[after.groupIndex] : nullptr;
    if (group)
        fig.gno = group->gno.value_or(0);
    fig.x1 = after.x1;
    fig.y1 = after.y1;
    fig.x2 = after.x2;
    fig.y2 = after.y2;
    fig.pen = after.pen;
    fig.color = after.colorL;
    fig.colorF = after.colorF;
    static const char *const kinds[] = {"line", "lineTE", "lineTB"};
    // Codes 1 to 3 choose a line kind, so 2 gives "lineTE". Any other code leaves the kind alone,
    // which keeps rectangles and ovals what they are.
    if (d.pKind >= 1 && d.pKind <= 3)
        fig.kind = QString::fromLatin1(kinds[d.pKind - 1]);
    // A figure put into an inactive group loses its selection. A group without the flag counts as
    // active.
    if (group && !group->gact.value_or(true))
        fig.selected = false;
    m_acts.repaintAll();
    m_view.documentResized();
    m_acts.markChanged();
}

void BoardDialogs::FigurePref()
{
    // Held in a local so that the answer goes to the figure the dialog was filled from, even if
    // the current figure changes meanwhile.
    const qint64 n = st.pDsel;
    if (!liveFigure(n))
        return;
    FigurePrefDlgFields d = figurePrefFields(n);
    {
        AppMenuDisabler modal;
        gUi().runFigurePref(d, m_view.shell().dialogParent());
    }
    applyFigurePref(n, d);
}

} // namespace pinloft
