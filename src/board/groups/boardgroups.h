#pragma once
// The groups of a board's document: filling the group panel from the document, writing it
// back as one undo step, dissolving a group, and the lookups and member selections. It owns
// the group panel's model (ContainerGroup), the user's working copy of the group list.
#include "board/boardpart.h"
#include "board/groups/containergroup.h"
#include "document/undo/undorecord.h"

#include <QStringList>

namespace pinloft {

class BoardEditor;

class BoardGroups : private BoardPart
{
public:
    BoardGroups(const BoardContext &board, BoardEditor &editor);
    BoardGroups(const BoardGroups &) = delete;
    BoardGroups &operator=(const BoardGroups &) = delete;

    // The group panel beside the board.
    ContainerGroup &panel() { return groupPanel; }
    const ContainerGroup &panel() const { return groupPanel; }

    // Fills the panel from the document; tells whether the two differ; writes the panel back
    // as one step, when they differ.
    void ActiveGroup2();
    bool ActiveGroupBackChk() const;
    void ActiveGroupBack(bool repaint);
    // Moves the live members of group g to group 0 and applies the panel (which no longer
    // holds the group) in the same step.
    void GroupClear(qint64 g);
    // The row of the object's group in the group list (0 when none carries it); fills popup
    // with the group names in list order. objectClass 0: item n, otherwise figure n.
    qint64 GroupIndex(qint64 objectClass, qint64 n, QStringList *popup = nullptr) const;
    bool GroupActive(qint64 g) const;
    // Selects the live members of group g (items: unlocked ones); 0 none, 1 one, 2 several.
    // single receives the number of the first one selected.
    qint64 ItemSelectGroup(qint64 g, qint64 *single = nullptr);
    qint64 FigureSelectGroup(qint64 g, qint64 *single = nullptr);
    // "DocSelectGrp": choose a group by name and select its members.
    void GroupSelectDlg();

    // The window the panel's questions are asked over.
    QObject *dialogParent() const;

private:
    // Writes the panel back after the records already in step, when they differ.
    void writeBack(bool repaint, UndoStep &step);

    BoardEditor &m_editor;
    ContainerGroup groupPanel{*this};
};

} // namespace pinloft
