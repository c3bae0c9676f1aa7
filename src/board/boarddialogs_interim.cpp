#include "board/boarddialogs_interim.h"

#include "board/board.h"
#include "board/boardshell.h"

#include "common/appsettings.h"
#include "common/cautiondlg.h"
#include "document/exportprefs.h"
#include "document/undojournal.h"

#include <algorithm>

namespace pinloft {

namespace {

const GroupRecord *groupAt(const Page &page, qint64 index)
{
    return index >= 0 && index < page.pGroup.size() ? &page.pGroup[index] : nullptr;
}

} // namespace

bool ItemPrefUndo(Page &page, qint64 n, const ItemPrefAfter &after)
{
    if (n < 1 || n >= page.pCItem.size())
        return false;
    const ItemRecord &item = page.pCItem[n];
    const GroupRecord *group = groupAt(page, after.groupIndex);
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), n)
        .set(QStringLiteral("key"), QStringLiteral("pref"))
        .set(QStringLiteral("itemkind"), item.kind.value_or(QString()))
        .set(QStringLiteral("gnoB"), item.gno.value_or(0))
        .set(QStringLiteral("xB"), item.x.value_or(0))
        .set(QStringLiteral("yB"), item.y.value_or(0))
        .set(QStringLiteral("wB"), item.w.value_or(0))
        .set(QStringLiteral("hB"), item.h.value_or(0))
        .set(QStringLiteral("frameB"), item.frame.value_or(0))
        .set(QStringLiteral("bkclrB"), item.bkclr.value_or(0))
        .set(QStringLiteral("lockedB"), item.locked.value_or(false))
        .set(QStringLiteral("uflgB"), item.uflg.value_or(0))
        .set(QStringLiteral("pathB"), item.path.value_or(QString()))
        .set(QStringLiteral("encoB"), item.enco.value_or(QString()))
        .set(QStringLiteral("selectedB"), item.selected.value_or(false))
        .set(QStringLiteral("scaleB"), item.scale.value_or(0))
        .set(QStringLiteral("gnoA"), group ? group->gno.value_or(0) : 0)
        .set(QStringLiteral("xA"), after.x)
        .set(QStringLiteral("yA"), after.y)
        .set(QStringLiteral("wA"), after.w)
        .set(QStringLiteral("hA"), after.h)
        .set(QStringLiteral("frameA"), after.frame)
        .set(QStringLiteral("bkclrA"), after.bkclr)
        .set(QStringLiteral("lockedA"), after.locked)
        .set(QStringLiteral("uflgA"), after.uflg)
        .set(QStringLiteral("pathA"), after.path)
        .set(QStringLiteral("encoA"), after.enco)
        .set(QStringLiteral("selectedA"), !after.locked && group && group->gact.value_or(true))
        .set(QStringLiteral("scaleA"), after.scale);
    if (item.pict)
        r.setPicture(QStringLiteral("pictB"), *item.pict);
    if (after.pict)
        r.setPicture(QStringLiteral("pictA"), *after.pict);
    return bool(UndoPut(page, {r}));
}

bool FigurePrefUndo(Page &page, qint64 n, const FigurePrefAfter &after)
{
    if (n < 1 || n >= page.pDItem.size())
        return false;
    const FigureRecord &f = page.pDItem[n];
    const GroupRecord *group = groupAt(page, after.groupIndex);
    static const char *const kinds[] = {"line", "lineTE", "lineTB"};
    const QString kindAfter = after.kindCode >= 1 && after.kindCode <= 3
                                  ? QString::fromLatin1(kinds[after.kindCode - 1])
                                  : f.kind.value_or(QString());
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("fig"))
        .set(QStringLiteral("no"), n)
        .set(QStringLiteral("key"), QStringLiteral("pref"))
        .set(QStringLiteral("figkindB"), f.kind.value_or(QString()))
        .set(QStringLiteral("gnoB"), f.gno.value_or(0))
        .set(QStringLiteral("x1B"), f.x1.value_or(0))
        .set(QStringLiteral("y1B"), f.y1.value_or(0))
        .set(QStringLiteral("x2B"), f.x2.value_or(0))
        .set(QStringLiteral("y2B"), f.y2.value_or(0))
        .set(QStringLiteral("penB"), f.pen.value_or(0))
        .set(QStringLiteral("colorB"), f.color.value_or(0))
        .set(QStringLiteral("colorFB"), f.colorF.value_or(-1))
        .set(QStringLiteral("selectedB"), f.selected.value_or(false))
        .set(QStringLiteral("figkindA"), kindAfter)
        .set(QStringLiteral("gnoA"), group ? group->gno.value_or(0) : 0)
        .set(QStringLiteral("x1A"), after.x1)
        .set(QStringLiteral("y1A"), after.y1)
        .set(QStringLiteral("x2A"), after.x2)
        .set(QStringLiteral("y2A"), after.y2)
        .set(QStringLiteral("penA"), after.pen)
        .set(QStringLiteral("colorA"), after.color)
        .set(QStringLiteral("colorFA"), after.colorF)
        .set(QStringLiteral("selectedA"), group && group->gact.value_or(true));
    return bool(UndoPut(page, {r}));
}

void GenPrefDlg2(Board &board, qint64 paper, qint64 mode)
{
    Page &page = board.page;
    const qint64 currentPaper = page.pPref[docpref::Paper];
    const qint64 currentMode = page.pPref[docpref::SizeMode];
    int which = 0;
    if (currentPaper == 999 && paper != 999 && mode == 0)
        which = 1;
    if (currentPaper == 999 && paper != 999 && mode == 1)
        which = 2;
    if (which == 0 && currentMode == 0 && mode == 1)
        which = 3;
    if (which == 0 && currentMode == 1 && mode == 0)
        which = 4;
    if (currentPaper < 6 && currentMode == 0 && paper == 999)
        which = 5;
    if (currentPaper < 6 && currentMode == 1 && paper == 999)
        which = 6;
    if (currentMode == 1 && paper != currentPaper && paper != 999)
        which = 7;
    if (which == 0)
        return;
    qint64 width = 0, height = 0;
    const auto &gPref = gAppSettings().gPref;
    if (which == 2 || which == 3 || which == 7) {
        const qint64 p = std::clamp<qint64>(paper, 0, 4);
        width = gPref[size_t(pref::PaperFirst + 2 * p)];
        height = gPref[size_t(pref::PaperFirst + 2 * p + 1)];
        if (which != 7)
            page.pPrefS[2].clear();
    } else if (which == 1 || which == 4) {
        const QSize printable = board.view().shell().printableSize();
        width = printable.width();
        height = printable.height();
    } else {
        const QRect canvas = board.view().canvasRect();
        width = canvas.width();
        height = canvas.height();
    }
    width = std::max<qint64>(1, width);
    height = std::max<qint64>(1, height);
    // SetSizeDoc: objects outside the new sheet are reported, and the size is applied.
    bool outside = false;
    for (qint64 n = 1; n <= page.pCIcnt && n < page.pCItem.size(); ++n) {
        const ItemRecord &i = page.pCItem[n];
        if (i.kind.value_or(QString()) != QLatin1String("del")
            && (i.x.value_or(0) + i.w.value_or(0) > width || i.y.value_or(0) + i.h.value_or(0) > height))
            outside = true;
    }
    if (outside && paper != 999)
        gCautionDlg1(board.parentWindow(), QStringLiteral("書類外に出てしまうオブジェクトがあります。"),
                     QStringLiteral("リスト表示で座標を書き換える等して下さい。"));
    page.pPref[docpref::SheetWidth] = width;
    page.pPref[docpref::SheetHeight] = height;
    page.pPref[docpref::Paper] = paper;
    if (paper != 999) {
        page.pPref[docpref::SizeMode] = mode;
        for (int i = 27; i <= 30; ++i)
            page.pPref[size_t(i)] = 0;
    }
    board.view().documentResized();
    board.fullRepaint();
}

} // namespace pinloft
