// The group panel and the board's group operations: filling and comparing, writing the panel
// back as one step, dissolving a group, and selecting a group's members.
#include "boardfixture.h"

#include "document/undo/undojournal.h"

using namespace pinloft;
using namespace pinloft::test;

namespace {

// Fixture with three shown groups, 0, 1 and 2, in the document and in the panel. The helpers write
// group numbers straight into the records, which adds no undo step, so a test can count its own
// steps from pUndoPos 0.
class BoardGroups : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
        board.page().pGroup = {groupRecord(0, "未分類"), groupRecord(1, "A"), groupRecord(2, "B")};
        // The records above were set behind the panel's back, so it has to be filled again before
        // its rows match them. Group records start at index 0, unlike cards and figures, whose
        // first number is 1.
        board.groups().ActiveGroup2();
    }
    ContainerGroup &panel() { return board.groups().panel(); }
    QStringList numbers() const
    {
        QStringList out;
        // A record without a number is listed as -1, so it cannot pass for group 0.
        for (const GroupRecord &g : board.page().pGroup)
            out << QString::number(g.gno.value_or(-1));
        return out;
    }
    qint64 item(qint64 gno, bool locked = false)
    {
        const qint64 n = addCard(QStringLiteral("カード"), 10, 10);
        board.page().pCItem[n].gno = gno;
        board.page().pCItem[n].locked = locked;
        return n;
    }
    qint64 figure(qint64 gno)
    {
        const qint64 n = addFigure("rect", 0, 0, 10, 10);
        board.page().pDItem[n].gno = gno;
        return n;
    }
};

TEST_F(BoardGroups, TheFillMirrorsTheDocumentAndTheComparisonFollowsItsRules)
{
    ASSERT_EQ(panel().rows.size(), 3);
    // The last field, filledShown, is the check box state as text, taken when the panel was
    // filled. It does not follow when shown is changed later.
    EXPECT_EQ(panel().rows[0], (GroupRow{true, "0", "未分類", "1"}));
    EXPECT_FALSE(panel().deleteEnabled);
    EXPECT_FALSE(board.groups().ActiveGroupBackChk());

    struct Case {
        const char *what;
        std::function<void(ContainerGroup &)> change;
        bool differs;
    } cases[] = {
        {"a name differing only in case", [](ContainerGroup &p) { p.rows[1].name = "a"; }, true},
        {"column 3 disagreeing with the check box", [](ContainerGroup &p) { p.rows[2].filledShown = "0"; }, false},
        {"a changed name", [](ContainerGroup &p) { p.rows[1].name = "C"; }, true},
        {"a cleared check box", [](ContainerGroup &p) { p.rows[2].shown = false; }, true},
        {"one more row", [](ContainerGroup &p) { p.rows.append(GroupRow{true, "3", "X", "1"}); }, true},
        {"the last row gone", [](ContainerGroup &p) { p.rows.removeLast(); }, true},
        {"the same groups in another order", [](ContainerGroup &p) { p.rows.swapItemsAt(1, 2); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Filling again drops the edit of the case before, so each case differs from the document
        // by its own change alone.
        board.groups().ActiveGroup2();
        c.change(panel());
        // Row count, order, exact name and check box decide. A filledShown of "0" beside a ticked
        // box is no difference, because the comparison goes by shown.
        EXPECT_EQ(board.groups().ActiveGroupBackChk(), c.differs);
    }
}

TEST_F(BoardGroups, HidingAGroupIsOneStepThatUndoAndRedoReplayAndRefill)
{
    const GroupRecords before = board.page().pGroup;
    view.paints.clear();
    panel().rows[2].shown = false;
    // The row is changed before the action is reported, as a click on the box would do it, because
    // the handler takes the new state from the row. Row 2 is group 2, column 0 the check box.
    panel().Listbox1_CellAction(2, 0);
    EXPECT_EQ(board.page().pUndoPos, 1);
    EXPECT_FALSE(board.page().pGroup[2].gact.value());
    EXPECT_EQ(view.paints, QList<qint64>{1}) << "a check box repaints the board";
    EXPECT_TRUE(board.pChanged());
    // Column 3 still holds the fill's state: the write-back button finds nothing left to apply.
    EXPECT_TRUE(panel().ChkActiveVal());
    panel().BevelWback_Action();
    EXPECT_EQ(board.page().pUndoPos, 1);

    const int fills = view.groupFills;
    // true undoes and false redoes. Both fill the panel again, which also renews filledShown: it
    // was still "1" after the click, and is "0" after the redo.
    board.undoRedo(true);
    EXPECT_EQ(board.page().pGroup, before);
    EXPECT_EQ(view.groupFills, fills + 1);
    EXPECT_TRUE(panel().rows[2].shown);
    EXPECT_FALSE(panel().ChkActiveVal());
    board.undoRedo(false);
    EXPECT_FALSE(board.page().pGroup[2].gact.value());
    EXPECT_EQ(panel().rows[2].filledShown, "0");
}

TEST_F(BoardGroups, NewGroupsTakeTheHighestNumberPlusOneWithoutRepaint)
{
    board.page().pGroup = {groupRecord(0, "未分類"), groupRecord(1, "A"), groupRecord(5, "E")};
    board.groups().ActiveGroup2();
    view.paints.clear();
    panel().BevelNew_Action();
    // The new number is the highest plus one, 5 + 1 = 6. Neither the free number 2 nor the row
    // count 3 is taken.
    EXPECT_EQ(numbers(), (QStringList{"0", "1", "5", "6"}));
    EXPECT_EQ(board.page().pGroup[3].gnam, "名称未設定");
    EXPECT_TRUE(board.page().pGroup[3].gact.value());
    EXPECT_TRUE(view.paints.isEmpty());
    EXPECT_EQ(board.page().pUndoPos, 1);

    // Renaming: a name left as it was records nothing; a change of letter case alone is a
    // rename like any other.
    panel().Listbox1_CellGotFocus(3, 1);
    panel().rows[3].name = "名称未設定";
    panel().Listbox1_CellLostFocus(3, 2);
    EXPECT_EQ(board.page().pUndoPos, 1);
    // Adding the group has already marked the document as changed, so the mark is cleared here.
    // Otherwise the check after the rename would pass even if the rename did not set it.
    board.wChanged(false);
    panel().Listbox1_CellGotFocus(1, 2);
    panel().rows[1].name = "a";
    panel().Listbox1_CellLostFocus(1, 2);
    EXPECT_EQ(board.page().pUndoPos, 2);
    EXPECT_EQ(board.page().pGroup[1].gnam, "a");
    EXPECT_TRUE(board.pChanged());
    panel().Listbox1_CellGotFocus(1, 2);
    panel().rows[1].name = "新しい名前";
    panel().Listbox1_CellLostFocus(1, 2);
    EXPECT_EQ(board.page().pUndoPos, 3);
    EXPECT_EQ(board.page().pGroup[1].gnam, "新しい名前");

    // The three undos take back the three steps in reverse: the second rename, the change of case,
    // then the new group, which leaves 0, 1 and 5.
    board.undoRedo(true);
    EXPECT_EQ(board.page().pGroup[1].gnam, "a");
    board.undoRedo(true);
    EXPECT_EQ(board.page().pGroup[1].gnam, "A");
    board.undoRedo(true);
    EXPECT_EQ(numbers(), (QStringList{"0", "1", "5"}));
    EXPECT_EQ(panel().rows.size(), 3);
}

TEST_F(BoardGroups, DeletingAGroupMovesItsLiveMembersToGroupZeroInOneStep)
{
    item(1);                     // 1
    const qint64 a = item(2);    // 2
    const qint64 gone = item(2); // 3: deleted
    // A deleted card stays in the list as a slot of kind "del", so the numbers of later cards do
    // not shift: b is still 4.
    board.page().pCItem[gone].kind = QStringLiteral("del");
    const qint64 b = item(2); // 4
    const qint64 f = figure(2);
    // One member is selected beforehand to show that moving it to group 0 leaves its selection
    // alone.
    board.page().pCItem[a].selected = true;
    const ItemRecords items = board.page().pCItem;
    const FigureRecords figures = board.page().pDItem;
    const GroupRecords groups = board.page().pGroup;

    // Group 0 cannot be deleted; cancelling changes nothing.
    panel().Listbox1_Change(0);
    EXPECT_FALSE(panel().deleteEnabled);
    // Called directly, past the disabled button, the deletion still refuses group 0, and does so
    // before asking: no caution appears.
    panel().DeleteGroup();
    EXPECT_TRUE(ui->cautions.isEmpty());
    panel().Listbox1_Change(2);
    EXPECT_TRUE(panel().deleteEnabled);
    ui->cautionAnswers = {CautionCancel};
    panel().BevelDel_Action();
    EXPECT_EQ(panel().rows.size(), 3);
    EXPECT_EQ(board.page().pUndoPos, 0);

    ui->cautionAnswers = {CautionAction};
    panel().BevelDel_Action();
    // The cancelled question counts too, so the confirmed one is the second, at index 1.
    ASSERT_EQ(ui->cautions.size(), 2);
    EXPECT_EQ(ui->cautions[1].message, "このグループを本当に削除しますか？");
    EXPECT_EQ(ui->cautions[1].actionCaption, "削除");
    EXPECT_EQ(board.page().pUndoPos, 1) << "members and list in one step";
    EXPECT_EQ(numbers(), (QStringList{"0", "1"}));
    EXPECT_EQ(board.page().pCItem[a].gno, 0);
    EXPECT_EQ(board.page().pCItem[b].gno, 0);
    EXPECT_EQ(board.page().pDItem[f].gno, 0);
    EXPECT_EQ(board.page().pCItem[gone].gno, 2) << "a deleted slot keeps its number";
    EXPECT_EQ(board.page().pCItem[1].gno, 1);
    EXPECT_TRUE(board.page().pCItem[a].selected.value());
    EXPECT_FALSE(panel().deleteEnabled);
    const ItemRecords itemsAfter = board.page().pCItem;

    // Whole records are compared, so a single undo must bring back the members' group numbers and
    // the group list together, without touching another field.
    board.undoRedo(true);
    EXPECT_EQ(board.page().pCItem, items);
    EXPECT_EQ(board.page().pDItem, figures);
    EXPECT_EQ(board.page().pGroup, groups);
    EXPECT_EQ(panel().rows.size(), 3);
    board.undoRedo(false);
    EXPECT_EQ(board.page().pCItem, itemsAfter);
    EXPECT_EQ(numbers(), (QStringList{"0", "1"}));
}

TEST_F(BoardGroups, AnEmptyGroupIsDissolvedAndComesBack)
{
    panel().Listbox1_Change(1);
    ui->cautionAnswers = {CautionAction};
    panel().DeleteGroup();
    EXPECT_EQ(numbers(), (QStringList{"0", "2"}));
    board.undoRedo(true);
    // The group returns to its old place between 0 and 2, not to the end of the list.
    EXPECT_EQ(numbers(), (QStringList{"0", "1", "2"}));
}

TEST_F(BoardGroups, LookupsReadTheListByPositionNotByNumber)
{
    // Numbers and positions differ here, as group 3 sits at position 2, and two groups share the
    // name "A". A lookup that went by name would stop at position 1 and fail for the card in group
    // 3.
    board.page().pGroup = {groupRecord(0, "未分類"), groupRecord(1, "A", false), groupRecord(3, "A")};
    const qint64 n = item(3);
    const qint64 stray = item(9);
    const qint64 f = figure(1);
    QStringList popup{"old"};
    EXPECT_EQ(board.groups().GroupIndex(0, n, &popup), 2);
    EXPECT_EQ(popup, (QStringList{"未分類", "A", "A"}));
    // No group has the number 9, so the lookup falls back to position 0.
    EXPECT_EQ(board.groups().GroupIndex(0, stray), 0);
    EXPECT_EQ(board.groups().GroupIndex(1, f), 1);
    EXPECT_TRUE(board.groups().GroupActive(3));
    EXPECT_FALSE(board.groups().GroupActive(1)) << "hidden";
    // GroupActive takes a group number: 2 is a valid position, held by the shown group 3, but no
    // group has that number.
    EXPECT_FALSE(board.groups().GroupActive(2)) << "no such group";
}

TEST_F(BoardGroups, SelectingAGroupSelectsItsLiveUnlockedMembersAndMakesASingleOneCurrent)
{
    board.page().pGroup = {groupRecord(0, "未分類"), groupRecord(1, "A"), groupRecord(3, "C", false)};
    board.groups().ActiveGroup2();
    const qint64 one = item(3);
    item(3, true);                 // locked
    const qint64 gone = item(3);   // deleted
    board.page().pCItem[gone].kind = QStringLiteral("del");
    const qint64 f1 = figure(3);
    const qint64 f2 = figure(3);
    const qint64 other = figure(1);
    // This figure belongs to group 1 and is selected beforehand, to show that selecting a group
    // adds to the selection instead of replacing it.
    board.page().pDItem[other].selected = true;
    board.wChanged(false);

    struct Case {
        const char *what;
        // A position in the list, not a group number: 2 picks group 3. No value stands for a
        // cancelled chooser, which also means that no question follows.
        std::optional<qint64> row;
        std::deque<CautionAnswer> answers;
        bool selected;
    } cases[] = {
        {"the chooser cancelled", std::nullopt, {}, false},
        {"the hidden group not shown", 2, {CautionCancel}, false},
        {"the hidden group shown", 2, {CautionAction}, true},
    };
    // The cases build on one document without a reset. The one that shows the group has to come
    // last, because afterwards the group is no longer hidden and the checks below read its result.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ui->rowIndexAnswers = {c.row};
        ui->cautionAnswers = c.answers;
        board.groups().GroupSelectDlg();
        EXPECT_EQ(board.page().pCItem[one].selected.value_or(false), c.selected);
    }
    EXPECT_EQ(ui->rowRequests.last().rows, (QStringList{"未分類", "A", "C"}));
    EXPECT_EQ(ui->rowRequests.last().title, QStringLiteral("グループを指定して選択"));
    EXPECT_EQ(ui->cautions.last().message, "指定されたグループは現在非表示です。選択しますか？");
    EXPECT_TRUE(board.page().pGroup[2].gact.value());
    EXPECT_TRUE(panel().rows[2].shown);
    EXPECT_TRUE(board.pChanged()) << "showing the group changed the document";
    // Showing the group from here marks the document as changed but records no step, unlike the
    // panel's check box, which records one.
    EXPECT_EQ(board.page().pUndoPos, 0);
    EXPECT_FALSE(board.page().pCItem[2].selected.value_or(false)) << "locked";
    EXPECT_FALSE(board.page().pCItem[gone].selected.value_or(false)) << "deleted";
    EXPECT_TRUE(board.page().pDItem[f1].selected.value() && board.page().pDItem[f2].selected.value());
    EXPECT_TRUE(board.page().pDItem[other].selected.value()) << "the selection outside stays";
    EXPECT_EQ(board.state().pCmode, 1);
    // Three figures are selected by now, f1, f2 and other, so this mode is not a count of them.
    // With several figures none is current, hence pDsel 0, while the single card becomes pCsel.
    EXPECT_EQ(board.state().pDmode, 2);
    EXPECT_EQ(board.state().pCsel, one);
    EXPECT_EQ(board.state().pDsel, 0);
}

TEST_F(BoardGroups, AGroupWithoutMembersSelectsNothingAndLeavesTheModes)
{
    // Nothing is selected in this document, so these modes do not match it on purpose: if they
    // were worked out again for the empty group, they would not stay 2 and 1.
    board.state().pCmode = 2;
    board.state().pDmode = 1;
    view.paints.clear();
    ui->rowIndexAnswers = {1};
    board.groups().GroupSelectDlg();
    EXPECT_EQ(board.state().pCmode, 2);
    EXPECT_EQ(board.state().pDmode, 1);
    EXPECT_TRUE(view.paints.isEmpty());
}

} // namespace
