#pragma once
// ContainerGroup: the group panel beside a board, without its widget. It holds the user's
// working copy of the document's group list as the rows of its list (Listbox1) and hands
// every change to the board's groups (BoardGroups) at once; it never reads or writes the
// document itself. The widget (board/widgets/grouppanel.h) shows the rows and turns clicks
// and edits into the events below.
#include <QList>
#include <QString>

namespace pinloft {

class BoardGroups;

// One row of the list: shown check box (column 0), number (1), name (2), and the shown state
// of the last fill (3: "1" or "0"; "1" for a row the panel made).
struct GroupRow {
    bool shown = true;
    QString number;
    QString name;
    QString filledShown = QStringLiteral("1");
    friend bool operator==(const GroupRow &, const GroupRow &) = default;
};

class ContainerGroup
{
public:
    explicit ContainerGroup(BoardGroups &groups) : m_groups(groups) {}
    ContainerGroup(const ContainerGroup &) = delete;
    ContainerGroup &operator=(const ContainerGroup &) = delete;

    QString pTmpTxt;
    QList<GroupRow> rows;   // Listbox1
    qint64 selectedRow = -1; // -1: none
    bool deleteEnabled = false; // BevelDel

    void Event_Open();
    // The selection of the list changed (-1: none).
    void Listbox1_Change(qint64 row);
    // A check box was clicked (the row's shown state already changed) or an edit ended.
    void Listbox1_CellAction(qint64 row, qint64 column);
    // True when the double click starts editing the name of the selected row.
    bool Listbox1_DoubleClick() const;
    void Listbox1_CellGotFocus(qint64 row, qint64 column);
    // The edit of the row's name ended with the name now in the row.
    void Listbox1_CellLostFocus(qint64 row, qint64 column);
    void BevelNew_Action();
    void BevelDel_Action();
    void BevelWback_Action();

    void ActiveWinBack(bool repaint);
    bool ChkActiveVal() const;
    void DeleteGroup();
    qint64 GetMaxNo() const;

private:
    BoardGroups &m_groups;
};

} // namespace pinloft
