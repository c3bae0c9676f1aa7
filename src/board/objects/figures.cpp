// Figures: making them (drawn with the palette's tool, pasted, made again), deleting one, and
// their settings.
#include "board/objects/boardobjects.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "board/undo/boardrecorder.h"
#include "document/page/page.h"
#include "document/page/pagehost.h"
#include "board/boardobjects_p.h"

#include "board/boardshell.h"
#include "common/appsettings.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "document/model/cardkinds.h"
#include "document/model/recordbounds.h"

namespace pinloft {

namespace {

// Decides three things below: whether a fill colour is kept, whether "no pen" is offered, and
// whether the line type can change.
bool fillable(const QString &kind)
{
    return kind == figurekind::Rect || kind == figurekind::Oval;
}

// The order is fixed by the form: pKind 1 to 3 is the index here plus one, both when the form is
// filled and when it is applied.
const QString kLineKinds[] = {QString(figurekind::Line), QString(figurekind::LineTE), QString(figurekind::LineTB)};

} // namespace

QStringList groupNames(const Page &page)
{
    // A group without a name still gets an empty entry, so an index into the names is also the row
    // groupAtRow expects.
    QStringList names;
    for (const GroupRecord &g : page.pGroup)
        names.append(g.gnam.value_or(QString()));
    return names;
}

qint64 groupRowOf(const Page &page, qint64 gno)
{
    // With groups numbered 0, 4 and 7, gno 7 gives row 2, while an unknown 5 gives row 0, the same
    // result as a match in the first row.
    for (qint64 row = 0; row < page.pGroup.size(); ++row)
        if (page.pGroup[row].gno.value_or(0) == gno)
            return row;
    return 0;
}

const GroupRecord *groupAtRow(const Page &page, qint64 row)
{
    // The pointer leads into pGroup itself, so it must not be kept across a change to that list.
    return row >= 0 && row < page.pGroup.size() ? &page.pGroup[row] : nullptr;
}

QString figurePrefRefusal(const FigurePrefForm &form)
{
    if (std::abs(form.pX2 - form.pX1) < form.pLimX && std::abs(form.pY2 - form.pY1) < form.pLimY)
        return QStringLiteral("幅と高さが最小値以下です。再設定して下さい。");
    if (form.pPen == 0 && form.pColorF < 0)
        return QStringLiteral("線の太さが「なし」で、塗りが透明は設定できません。再設定して下さい。");
    return {};
}

void BoardObjects::MakeFigure2(const QString &kind, qint64 pen, qint64 color, qint64 colorF, qint64 x1, qint64 y1,
                        qint64 x2, qint64 y2, bool selected, bool withUndo)
{
    // A figure from a pasted or dropped record stays within the document and the dialog's pens.
    x1 = recordbounds::coordinate(double(x1)), y1 = recordbounds::coordinate(double(y1));
    x2 = recordbounds::coordinate(double(x2)), y2 = recordbounds::coordinate(double(y2));
    pen = recordbounds::pen(kind, pen);
    // Numbers start at 1 and are also list indexes: with pDIcnt at 4 the new figure is number 5
    // and the list needs 6 entries. A list that is already longer keeps its size, and entry n is
    // overwritten.
    const qint64 n = page().pDIcnt + 1;
    FigureRecord f;
    f.kind = kind;
    f.gno = 0;
    f.x1 = x1;
    f.y1 = y1;
    f.x2 = x2;
    f.y2 = y2;
    f.pen = pen;
    f.color = color;
    f.selected = selected;
    f.colorF = fillable(kind) ? colorF : -1;
    if (page().pDItem.size() <= n)
        page().pDItem.resize(n + 1);
    page().pDItem[n] = std::move(f);
    page().pDIcnt = n;
    // The record takes the bounded coordinates and pen but colorF as it was passed; making the
    // figure from it again comes through here, where a line's fill is dropped once more.
    if (withUndo)
        m_recorder.recordFigureMade(n, UndoFigureMake{kind, pen, color, colorF, x1, y1, x2, y2, selected});
    m_acts.growSheetToHold(x1, y1, x2, y2);
    documentChanged();
}

void BoardObjects::MakeFigure2(const UndoFigureMake &v, bool withUndo)
{
    MakeFigure2(v.kind, v.pen, v.color, v.colorF, v.x1, v.y1, v.x2, v.y2, v.selected, withUndo);
}

void BoardObjects::MakeFigure(qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    static const char *const kinds[] = {"line", "lineTE", "lineTB", "rect", "oval"};
    if (st.pDrawMode < 1 || st.pDrawMode > 5)
        return;
    // A refused drawing returns here, before the tool is reset, so the user can try again with the
    // same tool.
    if (std::abs(x1 - x2) < pref(docpref::MinObjectWidth) && std::abs(y1 - y2) < pref(docpref::MinObjectHeight)) {
        gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("最小サイズ以下の図形は作成できません。"), QString());
        return;
    }
    // Modes 1 to 5 map to indexes 0 to 4, so mode 4 draws a "rect". New figures start with pen 1,
    // black and no fill (-1).
    MakeFigure2(QString::fromLatin1(kinds[st.pDrawMode - 1]), 1, 0x000000, -1, x1, y1, x2, y2, false, true);
    if (gAppSettings().gPref[pref::FigureToolOnce] == 1)
        m_view.shell().selectPaletteTool(0);
}

void BoardObjects::FigureDelete()
{
    const auto record = [this](const UndoStep &step) { return m_recorder.recordOrRefuse(step); };
    // The recording is handed to deleteObject as a callback, and the board is redrawn and marked
    // only when that call reports success.
    if (st.pDmode != 1 || !deleteObject(page().pDItem, st.pDsel, QStringLiteral("fig"), record))
        return;
    documentChanged();
}

std::optional<FigurePrefForm> BoardObjects::FigurePrefFill() const
{
    if (st.pDmode != 1 || st.pDsel < 1 || st.pDsel >= page().pDItem.size())
        return std::nullopt;
    const FigureRecord &f = page().pDItem[st.pDsel];
    FigurePrefForm form;
    form.pKname = f.kind.value_or(QString());
    form.heading = QStringLiteral("種別 : ") + form.pKname;
    form.groups = pinloft::groupNames(page());
    form.pNo = groupRowOf(page(), f.gno.value_or(0));
    form.pLimX = pref(docpref::MinObjectWidth);
    form.pLimY = pref(docpref::MinObjectHeight);
    form.pX1 = f.x1.value_or(0);
    form.pY1 = f.y1.value_or(0);
    form.pX2 = f.x2.value_or(0);
    form.pY2 = f.y2.value_or(0);
    // Only a line kind sets pKind here, and the line type choice is enabled by it.
    for (qint64 k = 0; k < 3; ++k)
        if (form.pKname == kLineKinds[k])
            form.pKind = k + 1;
    form.lineTypeEnabled = form.pKind > 0;
    form.pPen = f.pen.value_or(0);
    form.pColorL = f.color.value_or(0);
    form.offerNoPen = fillable(form.pKname);
    form.pColorF = form.offerNoPen ? f.colorF.value_or(-1) : -1;
    return form;
}

void BoardObjects::FigurePrefApply(const FigurePrefForm &answer)
{
    if (st.pDmode != 1 || st.pDsel < 1 || st.pDsel >= page().pDItem.size())
        return;
    FigureRecord &f = page().pDItem[st.pDsel];
    const QString kind = f.kind.value_or(QString());
    if (kind == figurekind::Deleted)
        return;
    FigurePrefForm checked = answer;
    // The limits come from the document again, so those in the answer have no say in the check
    // below.
    checked.pLimX = pref(docpref::MinObjectWidth);
    checked.pLimY = pref(docpref::MinObjectHeight);
    // A line has no fill: its fill stays none whatever the dialog held.
    if (!fillable(kind)) {
        // This has to precede the refusal check: a line's fill is -1, so a pen of 0 would be
        // refused there, whereas the clamp turns it into 1.
        checked.pColorF = -1;
        checked.pPen = std::clamp<qint64>(checked.pPen, 1, 5);
    }
    if (!figurePrefRefusal(checked).isEmpty())
        return;
    const GroupRecord *group = groupAtRow(page(), checked.pNo);
    // A line can become another kind of line, but a rectangle or oval keeps its kind whatever
    // pKind holds.
    const QString kindAfter = checked.pKind >= 1 && checked.pKind <= 3 && !fillable(kind) ? kLineKinds[checked.pKind - 1]
                                                                                          : kind;
    // Moving the figure into a group that is not active deselects it; with no group at that row,
    // both its group and its selection stay as they were.
    const bool selectedAfter = group && !group->gact.value_or(false) ? false : f.selected.value_or(false);

    // Recorded before the assignments below, because the call is given only the number and the new
    // values; the old ones are still in the figure only until then.
    m_recorder.recordFigurePref(st.pDsel, FigurePrefChoice{checked.pNo, checked.pX1, checked.pY1, checked.pX2, checked.pY2,
                                              checked.pColorF, checked.pColorL, checked.pPen,
                                              fillable(kind) ? 0 : checked.pKind});
    if (group)
        f.gno = group->gno.value_or(0);
    f.x1 = checked.pX1;
    f.y1 = checked.pY1;
    f.x2 = checked.pX2;
    f.y2 = checked.pY2;
    f.pen = checked.pPen;
    f.color = checked.pColorL;
    f.colorF = checked.pColorF;
    f.selected = selectedAfter;
    f.kind = kindAfter;
    // The end points may run in either direction, so the box is worked out here: x from 120 to 20
    // gives a left edge of 20 and a width of 100, while the figure keeps its own order.
    m_acts.growSheetFor(std::min(checked.pX1, checked.pX2), std::min(checked.pY1, checked.pY2),
                   std::abs(checked.pX2 - checked.pX1), std::abs(checked.pY2 - checked.pY1));
    documentChanged();
}

} // namespace pinloft
