/*
 * Applies panel events to the rows and then has m_groups take them over: ticks, renames and new
 * rows go through ActiveWinBack, a confirmed deletion through GroupClear. The rows must be changed
 * first, since m_groups works from them as they stand. A rename is noticed by comparing the name
 * kept in pTmpTxt when the cell got focus with the one there when it loses it. The row numbered
 * "0" cannot be deleted.
 */
#include "board/groups/containergroup.h"

#include "board/groups/boardgroups.h"
#include "common/cautiondlg.h"

namespace pinloft {

namespace {

// The integer part of a cell's text read as a number; 0 when it is none.
qint64 cellNumber(const QString &text)
{
    return qint64(text.trimmed().toDouble());
}

} // namespace

void ContainerGroup::Event_Open()
{
    deleteEnabled = false;
}

void ContainerGroup::Listbox1_Change(qint64 row)
{
    // A row outside the list becomes -1, so the next line indexes rows only with a valid row.
    selectedRow = row >= 0 && row < rows.size() ? row : -1;
    deleteEnabled = selectedRow >= 0 && rows[selectedRow].number != u"0";
}

void ContainerGroup::Listbox1_CellAction(qint64 row, qint64 column)
{
    Q_UNUSED(row)
    if (column == 0)
        ActiveWinBack(true);
}

bool ContainerGroup::Listbox1_DoubleClick() const
{
    return selectedRow >= 0;
}

void ContainerGroup::Listbox1_CellGotFocus(qint64 row, qint64 column)
{
    Q_UNUSED(column)
    if (row >= 0 && row < rows.size())
        pTmpTxt = rows[row].name;
}

void ContainerGroup::Listbox1_CellLostFocus(qint64 row, qint64 column)
{
    Q_UNUSED(column)
    if (row < 0 || row >= rows.size())
        return;
    // "memo" to "Memo" is a rename as much as any other.
    if (rows[row].name != pTmpTxt)
        ActiveWinBack(false);
}

void ContainerGroup::BevelNew_Action()
{
    const qint64 n = GetMaxNo();
    // The stored "1" agrees with the ticked box, so ChkActiveVal sees no difference in a new row.
    rows.append(GroupRow{true, QString::number(n), QStringLiteral("名称未設定"), QStringLiteral("1")});
    ActiveWinBack(false);
}

void ContainerGroup::BevelDel_Action()
{
    DeleteGroup();
}

void ContainerGroup::BevelWback_Action()
{
    if (ChkActiveVal())
        ActiveWinBack(true);
}

void ContainerGroup::ActiveWinBack(bool repaint)
{
    m_groups.ActiveGroupBack(repaint);
}

bool ContainerGroup::ChkActiveVal() const
{
    for (const GroupRow &row : rows)
        if (row.shown != (cellNumber(row.filledShown) >= 1))
            return true;
    return false;
}

qint64 ContainerGroup::GetMaxNo() const
{
    qint64 m = 0;
    // Gaps are not filled: numbers 0, 1 and 3 give 4, and an empty list gives 1.
    for (const GroupRow &row : rows)
        m = qMax(m, cellNumber(row.number));
    return m + 1;
}

void ContainerGroup::DeleteGroup()
{
    if (selectedRow < 0 || selectedRow >= rows.size() || rows[selectedRow].number == u"0")
        return;
    if (!gConfirmDlg(m_groups.dialogParent(), QStringLiteral("削除"),
                     QStringLiteral("このグループを本当に削除しますか？"),
                     QStringLiteral("削除すると、このグループのオブジェクトは未分類に割り当てられます。")))
        return;
    // The number is read before the row goes, and the row goes before GroupClear, which applies
    // the remaining rows.
    const qint64 g = cellNumber(rows[selectedRow].number);
    rows.removeAt(selectedRow);
    Listbox1_Change(-1);
    m_groups.GroupClear(g);
}

} // namespace pinloft
