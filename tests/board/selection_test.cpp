// Selecting on a board: select-all by class with its modes, and the selection following a
// dragged object as one undo step.
#include "boardfixture.h"

#include "board/gestures/selectionmove.h"
#include "common/docprefs.h"
#include "document/undo/undojournal.h"

using namespace pinloft;
using namespace pinloft::test;

namespace {

class SelectionTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
        // Group 7 is switched off; a card joins it through its gno and then counts as hidden.
        GroupRecord hidden;
        hidden.gno = 7;
        hidden.gnam = QStringLiteral("隠す");
        hidden.gact = false;
        board.page().pGroup.append(hidden);
    }
    ItemRecord &item(qint64 n) { return board.page().pCItem[n]; }
    FigureRecord &figure(qint64 n) { return board.page().pDItem[n]; }
    bool selected(qint64 n) { return item(n).selected.value_or(false); }
};

// What each select-all command leaves, over one document with every kind of object that it
// must skip: a deleted item, a locked one, one of a hidden group.
TEST_F(SelectionTest, SelectAllCommandsSetModesAndSkipWhatCannotBeSelected)
{
    struct Case {
        const char *command;
        int liveItems, liveFigures;
        qint64 cmode, dmode;
        bool currentItem, currentFigure; // the one selected object became current
    };
    // In these rows the mode equals the number of live objects selected in its class, and only a
    // mode of 1 comes with a current number. The locked card is already selected before the
    // command but is not counted: the rows with one live card expect mode 1 and that card as the
    // current one.
    const Case cases[] = {
        {"DocSelectObj", 2, 1, 2, 1, false, true},
        {"DocSelectObj", 1, 2, 1, 2, true, false},
        {"DocSelectObj", 0, 1, 0, 1, false, true},
        {"DocSelectItem", 1, 2, 1, 0, true, false},
        {"DocSelectFig", 2, 1, 0, 1, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        // Each row starts from an empty board: slot 0 stays as the filler so that numbers begin at
        // 1, and the counts go back to 0 together with the lists.
        board.page().pCItem = ItemRecords{ItemRecord{}};
        board.page().pCIcnt = 0;
        board.page().pDItem = FigureRecords{FigureRecord{}};
        board.page().pDIcnt = 0;
        board.state().pCmode = board.state().pDmode = board.state().pCsel = board.state().pDsel = 0;
        const qint64 deleted = addCard(QStringLiteral("消した"), 0, 0);
        item(deleted).kind = QStringLiteral("del");
        item(deleted).selected = false;
        const qint64 locked = addCard(QStringLiteral("固定"), 10, 0);
        item(locked).locked = true;
        item(locked).selected = true;
        const qint64 hidden = addCard(QStringLiteral("隠れ"), 20, 0);
        item(hidden).gno = 7;
        QList<qint64> items, figures;
        for (int i = 0; i < c.liveItems; ++i)
            items << addCard(QStringLiteral("札"), 100 * i, 100);
        for (int i = 0; i < c.liveFigures; ++i)
            figures << addFigure(QStringLiteral("line"), 0, 200 + 10 * i, 50, 200 + 10 * i, true);
        // The figures are made selected; with the first one cleared, selecting has to set a flag
        // and not just keep those it finds. Each row has at least one figure, which first() needs.
        figure(figures.first()).selected = false;
        board.run(QString::fromLatin1(c.command));

        EXPECT_EQ(board.state().pCmode, c.cmode);
        EXPECT_EQ(board.state().pDmode, c.dmode);
        // items.first() is reached only in rows that expect a current card, as the row without
        // live cards has none to give.
        EXPECT_EQ(board.state().pCsel, c.currentItem ? items.first() : 0);
        EXPECT_EQ(board.state().pDsel, c.currentFigure ? figures.first() : 0);
        EXPECT_FALSE(selected(deleted)) << "a deleted slot is not selected again";
        const bool itemsSelected = QLatin1String(c.command) != QLatin1String("DocSelectFig");
        EXPECT_EQ(selected(locked), itemsSelected) << "a locked item keeps its selection; clearing clears it";
        EXPECT_FALSE(selected(hidden));
        for (qint64 n : items)
            EXPECT_EQ(selected(n), itemsSelected);
        for (qint64 n : figures)
            EXPECT_EQ(figure(n).selected.value_or(false), QLatin1String(c.command) != QLatin1String("DocSelectItem"));
        // With no paint recorded, value() would return 0 for the index -1, and the check would
        // fail instead of reading outside the list.
        EXPECT_EQ(view.paints.value(view.paints.size() - 1), 3);
    }
}

TEST_F(SelectionTest, SelectAllWithNothingSelectableChangesNothing)
{
    const qint64 n = addCard(QStringLiteral("消した"), 0, 0);
    item(n).kind = QStringLiteral("del");
    // DocSelectItem otherwise clears the figures, so a selected one is set up here: the command
    // must find no card to select and leave the figure as it is.
    const qint64 f = addFigure(QStringLiteral("rect"), 0, 0, 10, 10, true);
    board.state().pDmode = 1;
    board.state().pDsel = f;
    RecordingMenu menu;
    board.EnableMenuItemsBoard(menu);
    // The entry is enabled although there is nothing to select, so the command itself has to cope
    // with that case.
    EXPECT_TRUE(menu.enabled.contains(QStringLiteral("DocSelectItem"))) << "a deleted slot still counts";
    view.paints.clear();
    board.run(QStringLiteral("DocSelectItem"));
    EXPECT_TRUE(view.paints.isEmpty());
    EXPECT_EQ(board.state().pDmode, 1);
    EXPECT_TRUE(figure(f).selected.value_or(false)) << "the figures keep their selection";

    item(n).selected = true;
    board.selection().ItemUnSelect();
    EXPECT_TRUE(selected(n)) << "clearing leaves a deleted slot as it was";
}

// Clearing the selection writes only the records it changes: a click on a board of
// unselected cards must not pass for a change of every card to what reads the changes.
TEST_F(SelectionTest, ClearingTheSelectionNotesOnlyTheRecordsItChanges)
{
    for (int i = 0; i < 200; ++i)
        item(addCard(QStringLiteral("札"), 10 * i, 0)).selected = false;
    const qint64 chosen = addCard(QStringLiteral("選んだ"), 0, 100);
    item(chosen).selected = true;
    const qint64 f = addFigure(QStringLiteral("rect"), 0, 0, 10, 10, true);
    // The marks are taken after the set-up, so the writes to its 201 cards are not among the
    // changes asked for below.
    const RecordChanges::Mark items = board.page().pCItem.changes().mark();
    const RecordChanges::Mark figures = board.page().pDItem.changes().mark();

    board.selection().ItemUnSelect();
    board.selection().FigureUnSelect();
    std::vector<qint64> changed;
    ASSERT_TRUE(board.page().pCItem.changes().changedSince(items, changed));
    EXPECT_EQ(changed, std::vector<qint64>{chosen});
    ASSERT_TRUE(board.page().pDItem.changes().changedSince(figures, changed));
    EXPECT_EQ(changed, std::vector<qint64>{f});
    EXPECT_EQ(board.page().pCItem.at(chosen).selected, false);

    board.selection().ItemUnSelect();
    ASSERT_TRUE(board.page().pCItem.changes().changedSince(items, changed));
    EXPECT_EQ(changed, std::vector<qint64>{chosen}) << "clearing again writes nothing";
}

// An item 100 x 64 at (200, 100) dragged by (30, -20) with a figure selected beside it: both
// move by the same displacement, one record each, and the bounds enclose them.
TEST_F(SelectionTest, SelectionFollowsTheDraggedItemInOneUndoStep)
{
    const qint64 a = addCard(AttributedString(QStringLiteral("動く")), 200, 100, 100, 64);
    const qint64 gone = addCard(QStringLiteral("消した"), 0, 0);
    const qint64 b = addCard(AttributedString(QStringLiteral("二つ目")), 400, 400, 100, 100);
    const qint64 still = addCard(QStringLiteral("そのまま"), 50, 50);
    item(a).selected = true;
    item(b).selected = true;
    item(b).locked = true;
    item(gone).selected = true;
    item(gone).kind = QStringLiteral("del");
    const qint64 f = addFigure(QStringLiteral("line"), 300, 10, 120, 40, true);

    BoardDragState drag;
    drag.pCdrg = a;
    // This is the place the dragged card goes to, not the distance: 230 - 200 = 30 and 80 - 100 =
    // -20 give the displacement.
    drag.pRSx = 230;
    drag.pRSy = 80;
    qint64 left = 0, top = 0, right = 0, bottom = 0;
    UndoStep step;
    // The class of the dragged object goes first, with true: its call works out the displacement
    // and leaves it in the shared shift for the second call. The step and the bounds are passed
    // through both calls as well, so they cover cards and figures together.
    ItemDoneSelect(board.page(), board.gestures().state().shift, true, drag, step, left, top, right, bottom);
    FigureDoneSelect(board.page(), board.gestures().state().shift, false, drag, step, left, top, right, bottom);

    EXPECT_EQ(item(a).x, 230);
    EXPECT_EQ(item(a).y, 80);
    EXPECT_EQ(item(b).x, 430) << "a locked item moves with the selection";
    EXPECT_EQ(item(b).y, 380);
    EXPECT_EQ(item(still).x, 50);
    EXPECT_EQ(item(gone).x, 0);
    EXPECT_EQ(figure(f).x1, 330);
    EXPECT_EQ(figure(f).x2, 150) << "the end points keep their order";
    EXPECT_EQ(figure(f).y1, -10);
    // Top is the line's 10 - 20 = -10; right and bottom come from the second card, 430 + 100 and
    // 380 + 100. Left stays at its starting 0, since the leftmost moved point is at 120 + 30 =
    // 150.
    EXPECT_EQ((std::array<qint64, 4>{left, top, right, bottom}), (std::array<qint64, 4>{0, -10, 530, 480}));

    // One record each for the two cards and the line; the deleted slot and the unselected card add
    // none.
    ASSERT_EQ(step.size(), 3);
    const UndoRecord &first = step[0];
    EXPECT_EQ(first.kind(), QStringLiteral("item"));
    EXPECT_EQ(first.value(u"no").toInteger(), a);
    EXPECT_EQ(first.key(), QStringLiteral("move"));
    EXPECT_EQ(first.value(u"beforeX").toInteger(), 200);
    EXPECT_EQ(first.value(u"beforeY").toInteger(), 100);
    EXPECT_EQ(first.value(u"afterX").toInteger(), 230);
    EXPECT_EQ(first.value(u"afterY").toInteger(), 80);
    EXPECT_EQ(step[2].kind(), QStringLiteral("fig"));
    EXPECT_EQ(step[2].value(u"beforeX2").toInteger(), 120);

    // The two calls above only fill the step. UndoPut hands it to the journal, after which one
    // EditUndo moves all three objects back.
    ASSERT_TRUE(UndoPut(board.page(), step));
    ASSERT_TRUE(EditUndo(board.page()));
    EXPECT_EQ(item(a).x, 200);
    EXPECT_EQ(item(b).y, 400);
    EXPECT_EQ(figure(f).x1, 300);
    ASSERT_TRUE(EditRedo(board.page()));
    EXPECT_EQ(item(a).x, 230);
    EXPECT_EQ(figure(f).y2, 20);
}

TEST_F(SelectionTest, FigureDragMovesItemsByTheFigureDisplacement)
{
    const qint64 f = addFigure(QStringLiteral("rect"), 10, 10, 60, 40, true);
    const qint64 a = addCard(QStringLiteral("札"), 100, 100);
    item(a).selected = true;
    BoardDragState drag;
    // The drag runs from (20, 20) to (25, 50), so the figure moves by (5, 30): x1 becomes 10 + 5 =
    // 15 and y2 becomes 40 + 30 = 70.
    drag.pCodD = {20, 20, 25, 50};
    qint64 left = 0, top = 0, right = 0, bottom = 0;
    UndoStep step;
    // Here the figure is the dragged object, so the order of the two calls is turned round and the
    // figure's record comes first in the step.
    FigureDoneSelect(board.page(), board.gestures().state().shift, true, drag, step, left, top, right, bottom);
    ItemDoneSelect(board.page(), board.gestures().state().shift, false, drag, step, left, top, right, bottom);
    EXPECT_EQ(figure(f).x1, 15);
    EXPECT_EQ(figure(f).y2, 70);
    EXPECT_EQ(item(a).x, 105);
    EXPECT_EQ(item(a).y, 130);
    EXPECT_EQ(board.gestures().state().shift.pRSx2, 5);
    EXPECT_EQ(board.gestures().state().shift.pRSy2, 30);
    ASSERT_EQ(step.size(), 2);
    EXPECT_EQ(step[0].kind(), QStringLiteral("fig")) << "the dragged class comes first";
}

// Leaving the list view: rows are matched to objects by their numbers, whatever lies between.
TEST_F(SelectionTest, ListRowsBecomeTheSelectionByObjectNumber)
{
    const qint64 locked = addCard(QStringLiteral("固定"), 0, 0);
    item(locked).locked = true;
    const qint64 a = addCard(QStringLiteral("一"), 0, 0);
    // The deleted slot takes number 3 but has no row, so from here on rows and numbers differ: the
    // third row is card 4.
    const qint64 gone = addCard(QStringLiteral("消"), 0, 0);
    item(gone).kind = QStringLiteral("del");
    item(gone).selected = true;
    const qint64 b = addCard(QStringLiteral("二"), 0, 0);
    const qint64 hidden = addCard(QStringLiteral("隠"), 0, 0);
    item(hidden).gno = 7;
    // Selected before but not among the rows selected in the list, so leaving the list must clear
    // it.
    item(b).selected = true;
    const qint64 f = addFigure(QStringLiteral("line"), 0, 0, 5, 5);

    // The lists show the live objects; the user selected the locked, the first and the hidden
    // card and the figure.
    view.items = {{locked, a, b, hidden}, {locked, a, hidden}};
    // Here and in the line above, the first list holds the rows shown and the second the selected
    // ones.
    view.figures = {{f}, {f}};
    board.views().SegmentedControl1_Action(1);
    board.views().SegmentedControl1_Action(0);

    EXPECT_FALSE(selected(locked)) << "a locked card keeps what it had";
    EXPECT_TRUE(selected(a));
    EXPECT_FALSE(selected(b));
    EXPECT_FALSE(selected(hidden)) << "a card of a hidden group is never selected";
    EXPECT_TRUE(selected(gone)) << "a deleted slot is not touched";
    EXPECT_TRUE(figure(f).selected.value_or(false));
    // The modes follow what the lists selected.
    EXPECT_EQ(board.state().pCmode, 1);
    // Three card rows were selected but only this card accepts it, so the mode is 1 and the card
    // becomes current.
    EXPECT_EQ(board.state().pCsel, a);
    EXPECT_EQ(board.state().pDmode, 1);
    EXPECT_EQ(board.state().pDsel, f);
}

TEST_F(SelectionTest, DeletingTheSelectionKeepsTheTextBeingTyped)
{
    const qint64 typed = addCard(QStringLiteral("書きかけ"), 0, 0);
    const qint64 a = addCard(QStringLiteral("一"), 100, 0);
    const qint64 b = addCard(QStringLiteral("二"), 200, 0);
    const qint64 f = addFigure(QStringLiteral("rect"), 0, 100, 50, 150, true);
    board.editor().openEditorOnItem(typed, false);
    type(QStringLiteral("足す"));
    item(a).selected = true;
    item(b).selected = true;
    // Writing the flags by hand does not touch the modes, so they are set to match: two cards, one
    // figure.
    board.state().pCmode = 2;
    board.state().pDmode = 1;
    // The backspace character arrives while the editor is still open on the first card. The edit
    // has to end and store its text, and the deletion applies to the selected objects, not to the
    // typed characters.
    board.gestures().ActionKeyDownBoard(QStringLiteral("\x08"), {});

    EXPECT_EQ(cardText(typed).string(), QStringLiteral("書きかけ足す")) << "the typed text is stored, not lost";
    EXPECT_EQ(item(typed).kind, QStringLiteral("text"));
    EXPECT_EQ(item(a).kind, QStringLiteral("del"));
    EXPECT_EQ(item(b).kind, QStringLiteral("del"));
    EXPECT_EQ(figure(f).kind, QStringLiteral("del"));
    EXPECT_FALSE(board.editor().state().pEdit);

    // One Undo brings back all three, with their kinds.
    board.run(QStringLiteral("EditUndo"));
    EXPECT_EQ(item(a).kind, QStringLiteral("text"));
    EXPECT_EQ(item(b).kind, QStringLiteral("text"));
    EXPECT_EQ(figure(f).kind, QStringLiteral("rect"));

    // A mode that claims a selection the keys no longer hold deletes nothing and records nothing.
    item(a).selected = false;
    item(b).selected = false;
    figure(f).selected = false;
    const qint64 position = board.page().pUndoPos;
    // Deletion goes by the flags in the records, not by the modes. With no flag set there is
    // nothing to put into a step, so the undo position must not move.
    board.selection().ObjectDeleteSelect();
    EXPECT_EQ(board.page().pUndoPos, position);
    EXPECT_EQ(item(a).kind, QStringLiteral("text"));
}

} // namespace
