// Delete by condition: the dialog's ticked conditions name the objects to delete; after the
// user confirms, they become "del" in one undo step and the document is marked changed.
#include "board/dialogs/boarddialogs.h"
#include "board/undo/boardrecorder.h"
#include "board/boardshell.h"
#include "board/boardstate.h"
#include "board/boardview.h"

#include "board/editor/editortext.h"
#include "common/cautiondlg.h"
#include "common/pathnotation.h"
#include "common/dialogfields/seldeldlgfields.h"
#include "common/userinteraction.h"
#include "document/page/page.h"

#include <QFileInfo>

#include <cstdlib>

namespace pinloft {

namespace {

// A record without a kind is live; "del" is the sole mark of deletion.
bool isLive(const std::optional<QString> &kind)
{
    return kind.value_or(QString()) != QLatin1String("del");
}

// The kinds that depend on a file elsewhere. "text" and "pict" are not among them, so the
// missing-link condition passes them over.
bool isFileLink(const QString &kind)
{
    for (const char *k : {"textFile", "pictFile", "tbloFile", "webFile", "mailFile"})
        if (kind == QLatin1String(k))
            return true;
    return false;
}

// Deletion changes nothing but the kind, so the previous kind is all that undo needs to bring the
// object back.
UndoRecord deleteRecord(const char *kind, qint64 n, const QString &before)
{
    UndoRecord r;
    r.set(QStringLiteral("kind"), QString::fromLatin1(kind))
        .set(QStringLiteral("no"), n)
        .set(QStringLiteral("key"), QStringLiteral("del"))
        .set(QStringLiteral("before"), before)
        .set(QStringLiteral("after"), QStringLiteral("del"));
    return r;
}

} // namespace

// Runs in two passes: the first collects matching numbers and undo records without changing
// anything, the second marks the objects once the user agrees and the step is recorded. Answers 0
// if nothing matched, the user declined or the step was refused.
qint64 BoardDialogs::deleteByCondition(const SelDelDlgFields &d)
{
    const DialogFields &f = d.f;
    const bool selItem = f.on(QStringLiteral("CheckSelItem"));
    const bool empty = f.on(QStringLiteral("CheckEmp"));
    const bool link = f.on(QStringLiteral("CheckLink"));
    const bool selFigure = f.on(QStringLiteral("CheckSelDraw"));
    const bool small = f.on(QStringLiteral("CheckSmall"));
    const QStringList &rows = selDelThresholdRows();
    const qint64 row = f.row(QStringLiteral("PopupMenu1"));
    // A row outside the list gives 0, and as no size is below 0 the small-figure condition then
    // matches nothing.
    const qint64 threshold = row >= 0 && row < rows.size() ? rows.at(row).toLongLong() : 0;
    // In the list view the selection is the one made in the lists, so it is read from there;
    // elsewhere these stay empty.
    const ListSelection listedItems = views.pMode == ViewList ? m_view.listSelection(false) : ListSelection{};
    const ListSelection listedFigures = views.pMode == ViewList ? m_view.listSelection(true) : ListSelection{};
    // The normal view uses the object's own flag, the list view the list's rows. In any other view
    // nothing counts as selected.
    const auto selected = [this](bool own, const ListSelection &listed, qint64 n) {
        if (views.pMode == ViewNormal)
            return own;
        return views.pMode == ViewList && listed.selected.contains(n);
    };

    UndoStep step;
    QList<qint64> items, figures;
    // Numbering starts at 1, and the second bound guards against a count larger than the array.
    for (qint64 n = 1; n <= page().pCIcnt && n < page().pCItem.size(); ++n) {
        const ItemRecord &item = page().pCItem[n];
        if (!isLive(item.kind))
            continue;
        const QString kind = item.kind.value_or(QString());
        bool hit = selItem && selected(item.selected.value_or(false), listedItems, n);
        // Evaluation stops early, so the styled text is built only for text items, with the
        // condition ticked and no match so far.
        hit = hit || (empty && kind == QLatin1String("text") && cardStyledText(item).string().isEmpty());
        // The file system is asked last, and only for links that no other condition has already
        // matched.
        if (!hit && link && isFileLink(kind)) {
            // A link without a usable path has no target either: opening the document said so.
            const QString path = asAbsPosix(item.path.value_or(QString()));
            hit = path.isEmpty() || !QFileInfo::exists(path);
        }
        if (hit) {
            items.append(n);
            step.append(deleteRecord("item", n, kind));
        }
    }
    for (qint64 n = 1; n <= page().pDIcnt && n < page().pDItem.size(); ++n) {
        const FigureRecord &fig = page().pDItem[n];
        if (!isLive(fig.kind))
            continue;
        bool hit = selFigure && selected(fig.selected.value_or(false), listedFigures, n);
        // A figure may be drawn in any direction, so the distances are taken as absolute values: x
        // from 120 to 100 gives 20.
        const qint64 w = std::llabs(fig.x2.value_or(0) - fig.x1.value_or(0));
        const qint64 h = std::llabs(fig.y2.value_or(0) - fig.y1.value_or(0));
        // Both sides must be below the threshold. At 20, a figure of 19 by 5 matches, one of 20 by
        // 5 does not, and a long flat line is kept.
        hit = hit || (small && w < threshold && h < threshold);
        if (hit) {
            figures.append(n);
            step.append(deleteRecord("fig", n, fig.kind.value_or(QString())));
        }
    }
    if (step.isEmpty())
        return 0;
    const qint64 count = step.size();
    const bool sure = gConfirmDlg(m_view.shell().dialogParent(), QStringLiteral("削除"),
                                  QStringLiteral("条件に合う%1個のオブジェクトを削除します。よろしいですか？").arg(count),
                                  QStringLiteral("削除は「取り消し」で元に戻せます。"));
    // The step is recorded before any kind changes, so a refusal leaves the document as it was.
    if (!sure || !m_recorder.recordOrRefuse(step))
        return 0;
    // Records stay in place and are only marked, so the numbers of the remaining objects, and
    // those in the undo records, stay valid.
    for (qint64 n : items)
        page().pCItem[n].kind = QStringLiteral("del");
    for (qint64 n : figures)
        page().pDItem[n].kind = QStringLiteral("del");
    // The list view is set up again instead of repainted, because its rows show objects that are
    // now gone.
    if (views.pMode == ViewNormal)
        m_acts.repaintAll();
    else if (views.pMode == ViewList)
        m_view.viewModeChanged();
    m_acts.markChanged();
    return count;
}

void BoardDialogs::GenSelDelDlg()
{
    const Page &page = BoardPart::page();
    SelDelDlgFields d = SelDelDlgFields::initial();
    // Generic so that items and figures share it; it stops at the first live record.
    const auto anyLive = [](const auto &records, qint64 count) {
        for (qint64 n = 1; n <= count && n < records.size(); ++n)
            if (isLive(records[n].kind))
                return true;
        return false;
    };
    // A part of the dialog is disabled when the page has no live object of that sort, even if
    // deleted records remain.
    d.f.enabled[QStringLiteral("CheckItem")] = anyLive(page.pCItem, page.pCIcnt);
    d.f.enabled[QStringLiteral("CheckDraw")] = anyLive(page.pDItem, page.pDIcnt);
    // Text still in an open editor must reach its item first, or the item could be taken for an
    // empty one.
    m_acts.commitEditor();
    {
        AppMenuDisabler modal;
        gUi().runSelDel(d, m_view.shell().dialogParent());
    }
    // The count is not needed here; cancelling skips the deletion altogether.
    if (d.pReturn)
        deleteByCondition(d);
}

} // namespace pinloft
