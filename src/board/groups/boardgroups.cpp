/*
 * Keeps the document's group records and the rows of the group panel in step, and clears or
 * selects the members of a group. ActiveGroup2 copies the records into the rows; writeBack goes
 * the other way, replacing the records with the rows as an undo step when the two differ. Cards
 * and figures refer to a group by its number, not by its place in the list, and a missing number
 * counts as group 0. GroupClear adds its own record to the step it hands to writeBack, so that a
 * change of members and a change of the list can be undone together.
 */
#include "board/groups/boardgroups.h"

#include "board/boardshell.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "board/editor/boardeditor.h"

#include "common/cautiondlg.h"
#include "common/userinteraction.h"
#include "document/model/cardkinds.h"
#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"
#include "document/page/page.h"
#include "document/undo/undojournal.h"

namespace pinloft {

namespace {

// Builds the numbered keys of an undo record: "gnoB" and 2 give "gnoB2".
QString indexed(const char *prefix, qint64 k)
{
    return QString::fromLatin1(prefix) + QString::number(k);
}

// The row holds its number as text. A fraction is cut off, and text that is not a number gives 0.
qint64 rowNumber(const GroupRow &row)
{
    return qint64(row.number.trimmed().toDouble());
}

// 0 none, 1 one, 2 several.
qint64 selectionClass(qint64 count)
{
    return qMin<qint64>(count, 2);
}

} // namespace

BoardGroups::BoardGroups(const BoardContext &board, BoardEditor &editor)
    : BoardPart(board), m_editor(editor)
{
}

QObject *BoardGroups::dialogParent() const
{
    return m_view.shell().dialogParent();
}

// Rebuilds every row from the records, so panel changes that have not been written back are lost.
void BoardGroups::ActiveGroup2()
{
    groupPanel.rows.clear();
    for (const GroupRecord &group : page().pGroup) {
        const bool shown = group.gact.value_or(false);
        groupPanel.rows.append(GroupRow{shown, QString::number(group.gno.value_or(0)), group.gnam.value_or(QString()),
                                        shown ? QStringLiteral("1") : QStringLiteral("0")});
    }
    groupPanel.Listbox1_Change(-1);
    m_view.groupListChanged();
}

// Tells whether the panel differs from the document. Rows are compared position by position, so a
// changed order counts as a difference too.
bool BoardGroups::ActiveGroupBackChk() const
{
    const QList<GroupRow> &rows = groupPanel.rows;
    // Comparing the sizes first also keeps the index into pGroup within range in the loop below.
    if (page().pGroup.size() != rows.size())
        return true;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const GroupRecord &group = page().pGroup[i];
        if (group.gno.value_or(0) != rowNumber(rows[i]))
            return true;
        // A rename in letter case alone is a rename too.
        if (group.gnam.value_or(QString()) != rows[i].name)
            return true;
        if (group.gact.value_or(false) != rows[i].shown)
            return true;
    }
    return false;
}

void BoardGroups::ActiveGroupBack(bool repaint)
{
    UndoStep step;
    writeBack(repaint, step);
}

// If nothing differs, step is left as it came; otherwise the group record is appended, the step is
// put into the undo journal and then emptied. A caller that passed records of its own can
// therefore tell from isEmpty whether they still have to be put.
void BoardGroups::writeBack(bool repaint, UndoStep &step)
{
    if (!ActiveGroupBackChk())
        return;
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("group")).set(QStringLiteral("key"), QStringLiteral("makeGroup"));
    // This is the last index, not the count: three groups give 2, an empty list gives -1. The
    // complete old list is recorded here, before pGroup is replaced.
    r.set(QStringLiteral("maxB"), qint64(page().pGroup.size() - 1));
    for (qsizetype k = 0; k < page().pGroup.size(); ++k) {
        const GroupRecord &group = page().pGroup[k];
        r.set(indexed("gnoB", k), group.gno.value_or(0))
            .set(indexed("gnamB", k), group.gnam.value_or(QString()))
            .set(indexed("gactB", k), group.gact.value_or(false));
    }
    GroupRecords groups;
    const QList<GroupRow> &rows = groupPanel.rows;
    r.set(QStringLiteral("maxA"), qint64(rows.size() - 1));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        GroupRecord group;
        group.gno = rowNumber(rows[i]);
        group.gnam = rows[i].name;
        group.gact = rows[i].shown;
        groups.append(group);
        r.set(indexed("gnoA", i), *group.gno).set(indexed("gnamA", i), rows[i].name).set(indexed("gactA", i), rows[i].shown);
    }
    // The new list has to be in place before the editor check below, which asks whether the edited
    // card is still drawn under it.
    page().pGroup = groups;
    step.append(r);
    UndoPut(page(), step);
    step.clear();
    // An editor whose card was just hidden would float over nothing.
    if (m_editor.state().pEdit && m_editor.state().pIno > 0 && m_editor.state().pIno < page().pCItem.size() && !DrawCanvasGroup(drawDocOf(page(), KeptDrawing::Used), false, m_editor.state().pIno))
        m_editor.closeEditor();
    if (repaint)
        m_acts.repaintAll();
    m_acts.markChanged();
}

// Moves every live member of group g to group 0, locked cards included. The group's own record is
// not removed here; only a difference between panel and document changes the list, through
// writeBack.
void BoardGroups::GroupClear(qint64 g)
{
    UndoStep step;
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("group")).set(QStringLiteral("key"), QStringLiteral("clear"));
    qint64 k = 0;
    for (qint64 n = 1; n <= page().pCIcnt && n < page().pCItem.size(); ++n) {
        ItemRecord &item = page().pCItem[n];
        if (item.kind == cardkind::Deleted || item.gno.value_or(0) != g)
            continue;
        // k counts the members found, not the slots, so the keys have no gaps: cards 4 and 9
        // become noI0 and noI1, with maxItem 1. No member at all leaves maxItem at -1.
        r.set(indexed("noI", k), n).set(indexed("beforeI", k), item.gno.value_or(0)).set(indexed("afterI", k), qint64(0));
        item.gno = 0;
        ++k;
    }
    r.set(QStringLiteral("maxItem"), k - 1);
    // The figures are numbered from 0 again under their own keys.
    k = 0;
    for (qint64 n = 1; n <= page().pDIcnt && n < page().pDItem.size(); ++n) {
        FigureRecord &figure = page().pDItem[n];
        if (figure.kind == figurekind::Deleted || figure.gno.value_or(0) != g)
            continue;
        r.set(indexed("noF", k), n).set(indexed("beforeF", k), figure.gno.value_or(0)).set(indexed("afterF", k), qint64(0));
        figure.gno = 0;
        ++k;
    }
    r.set(QStringLiteral("maxFig"), k - 1);
    step.append(r);
    // No repaint is asked for, because this method repaints once itself at the end.
    writeBack(false, step);
    // The list held the group all along: the members' move alone is still a step.
    if (!step.isEmpty())
        UndoPut(page(), step);
    m_acts.repaintAll();
    m_acts.markChanged();
}

// Returns the group's position in the list, and popup is filled in the same order, so the result
// also indexes the names.
qint64 BoardGroups::GroupIndex(qint64 objectClass, qint64 n, QStringList *popup) const
{
    if (popup) {
        popup->clear();
        for (const GroupRecord &group : page().pGroup)
            popup->append(group.gnam.value_or(QString()));
    }
    // Stays unset when n is out of range, and the search then looks for group 0.
    std::optional<qint64> gno;
    if (objectClass == 0 && n >= 1 && n < page().pCItem.size())
        gno = page().pCItem[n].gno;
    else if (objectClass != 0 && n >= 1 && n < page().pDItem.size())
        gno = page().pDItem[n].gno;
    for (qsizetype r = 0; r < page().pGroup.size(); ++r)
        if (page().pGroup[r].gno.value_or(0) == gno.value_or(0))
            return r;
    // No match gives 0 as well, so the result alone does not tell this from a match in the first
    // row.
    return 0;
}

// A number that no group carries counts as not shown.
bool BoardGroups::GroupActive(qint64 g) const
{
    for (const GroupRecord &group : page().pGroup)
        if (group.gno.value_or(0) == g && group.gact.value_or(false))
            return true;
    return false;
}

// Adds the group's live, unlocked cards to the selection without unselecting others. single
// receives the first member even when more follow, and is left untouched when there is none:
// members 3 and 7 return 2 with single at 3, so use it only when the result is 1.
qint64 BoardGroups::ItemSelectGroup(qint64 g, qint64 *single)
{
    qint64 count = 0;
    for (qint64 n = 1; n <= page().pCIcnt && n < page().pCItem.size(); ++n) {
        ItemRecord &item = page().pCItem[n];
        if (item.kind == cardkind::Deleted || item.gno.value_or(0) != g || item.locked.value_or(false))
            continue;
        item.selected = true;
        if (++count == 1 && single)
            *single = n;
    }
    return selectionClass(count);
}

// Works like ItemSelectGroup, except that there is no lock test for figures.
qint64 BoardGroups::FigureSelectGroup(qint64 g, qint64 *single)
{
    qint64 count = 0;
    for (qint64 n = 1; n <= page().pDIcnt && n < page().pDItem.size(); ++n) {
        FigureRecord &figure = page().pDItem[n];
        if (figure.kind == figurekind::Deleted || figure.gno.value_or(0) != g)
            continue;
        figure.selected = true;
        if (++count == 1 && single)
            *single = n;
    }
    return selectionClass(count);
}

void BoardGroups::GroupSelectDlg()
{
    ChoiceRequest request;
    request.parent = dialogParent();
    request.title = QStringLiteral("グループを指定して選択");
    for (const GroupRecord &group : page().pGroup)
        request.rows.append(group.gnam.value_or(QString()));
    request.selected = 0;
    request.actionCaption = QStringLiteral("実行");
    request.cancelCaption = QStringLiteral("キャンセル");
    // The request lists the groups in pGroup order, so the chosen row is directly the index into
    // it. An empty result or an index out of range ends the command with nothing changed.
    const std::optional<qint64> chosen = gUi().chooseRowIndex(request);
    if (!chosen || *chosen < 0 || *chosen >= page().pGroup.size())
        return;
    const qint64 r = *chosen;
    if (!page().pGroup[r].gact.value_or(false)) {
        if (!gConfirmDlg(dialogParent(), QStringLiteral("実行"),
                         QStringLiteral("指定されたグループは現在非表示です。選択しますか？"),
                         QStringLiteral("選択すると、グループを表示に変更します。")))
            return;
        // The record is changed directly, without an undo step. The rows must be rebuilt right
        // after it, or the next write-back would see a difference and hide the group again.
        page().pGroup[r].gact = true;
        ActiveGroup2();
        // The document now differs from its file.
        m_acts.markChanged();
    }
    const qint64 g = page().pGroup[r].gno.value_or(0);
    qint64 item = 0, figure = 0;
    const qint64 i = ItemSelectGroup(g, &item);
    const qint64 f = FigureSelectGroup(g, &figure);
    // A group without selectable members leaves the modes and current objects as they were, though
    // it may have just been made visible.
    if (i == 0 && f == 0)
        return;
    st.pCmode = i;
    st.pDmode = f;
    // A single member becomes the current object, for the commands that act on it.
    st.pCsel = i == 1 ? item : 0;
    st.pDsel = f == 1 ? figure : 0;
    m_acts.repaintAll();
}

} // namespace pinloft
