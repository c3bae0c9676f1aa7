// The list view's rows and selection, the view modes and the board's keys.
#include "boardfixture.h"

using namespace pinloft;
using namespace pinloft::test;

namespace {

// Fixture that starts each test with a new document and a command table whose five selection and
// delete commands only log their names in ran. A test can so tell which command a key reached, in
// which order and how often, without a record being deleted.
class BoardViews : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
        board.setCommands(&table);
        // The lambdas run long after this loop, so they capture name by value. It points to a
        // string literal, which outlives the loop, while a reference to the loop variable would
        // dangle.
        for (const char *name : {"ItemSelectToggle", "FigureSelectToggle", "ObjectDeleteSelect", "ItemDelete",
                                 "FigureDelete"})
            table.action(QString::fromLatin1(name), [this, name](Board &) { ran << QString::fromLatin1(name); });
    }
    BoardCommandTable table;
    QStringList ran;
};

TEST_F(BoardViews, ListRowsSkipDeletedObjectsAndCarryTheirNumbers)
{
    // addCard returns the raised count, and that number also indexes pCItem: the cards here are 1,
    // 2 and 3, and entry 0 is none of them.
    addCard(QStringLiteral("一行目\n二行目"), 10, 20);
    addCard(QStringLiteral("gone"), 0, 0);
    board.page().pCItem[2].kind = QStringLiteral("del");
    addCard(QStringLiteral("ignored"), -5, 7);
    board.page().pCItem[3].kind = QStringLiteral("tbloFile");
    board.page().pCItem[3].selected = true;
    addFigure("oval", 1, 2, 3, 4);

    const auto items = board.views().SetListItem();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].cells, (QStringList{"1", "0", "text", "10", "20", "一行目\n二行目"}));
    // Rows carry record numbers, not row positions: with card 2 deleted, the second row is card 3.
    EXPECT_EQ(items[1].number, 3);
    // The text cell is empty although the record holds "ignored", since this kind shows no text in
    // the list. A negative x is passed through as it is.
    EXPECT_EQ(items[1].cells, (QStringList{"3", "0", "tbloFile", "-5", "7", ""}));
    EXPECT_TRUE(items[1].selected);
    const auto figures = board.views().SetListFigure();
    ASSERT_EQ(figures.size(), 1);
    EXPECT_EQ(figures[0].cells, (QStringList{"1", "0", "oval", "1", "2"}));
}

TEST_F(BoardViews, TheRowsSelectionGoesBackIntoTheObjectsByNumber)
{
    for (int i = 0; i < 4; ++i)
        addCard(QStringLiteral("c"), 0, 0);
    board.page().pCItem[2].kind = QStringLiteral("del");
    board.page().pCItem[1].locked = true;
    board.page().pCItem[1].selected = false;
    board.page().pCItem[4].gno = 9; // hidden group
    addFigure("line", 0, 0, 5, 5, true);

    board.views().SegmentedControl1_Action(1);
    EXPECT_EQ(board.views().state().pMode, ViewList);
    // The first list names the rows present, the second those selected. Figure 1 is present but
    // not selected, so it loses the selection it had on the board, while deleted card 2 is not
    // listed at all.
    view.items = {{1, 3, 4}, {1, 3, 4}};
    view.figures = {{1}, {}};
    board.views().SegmentedControl1_Action(0);
    EXPECT_EQ(board.views().state().pMode, ViewNormal);
    EXPECT_FALSE(board.page().pCItem[1].selected.value_or(false)); // locked: kept
    EXPECT_TRUE(board.page().pCItem[3].selected.value_or(false));
    EXPECT_FALSE(board.page().pCItem[4].selected.value_or(false)); // hidden group
    EXPECT_FALSE(board.page().pDItem[1].selected.value_or(true));
    // Of the three cards chosen in the list only card 3 takes the selection, so the mode is 1 and
    // pCsel names that card.
    EXPECT_EQ(board.state().pCmode, 1);
    EXPECT_EQ(board.state().pCsel, 3);
    EXPECT_EQ(board.state().pDmode, 0);
}

TEST_F(BoardViews, TheViewSwitchAndThePopup)
{
    board.page().pPref[5] = 999;
    board.views().PopupMenu1_Change(1);
    EXPECT_EQ(board.views().state().pMode, ViewWhole);
    board.views().SegmentedControl1_Action(0); // already the board: nothing
    EXPECT_EQ(board.views().state().pMode, ViewWhole);
    board.views().SegmentedControl1_Action(1);
    EXPECT_EQ(board.views().state().pMode, ViewList);
    // The mode alone would not reveal a needless second switch to the list, so the calls to
    // viewModeChanged are counted as well.
    const int changes = view.modeChanges;
    board.views().SegmentedControl1_Action(1);
    EXPECT_EQ(view.modeChanges, changes);
    board.views().SegmentedControl1_Action(0); // back to the whole view the popup shows
    EXPECT_EQ(board.views().state().pMode, ViewWhole);
    board.views().PopupMenu1_Change(0);
    EXPECT_EQ(board.views().state().pMode, ViewNormal);
}

TEST_F(BoardViews, FixedSheetsOfferOnlyActualSize)
{
    EXPECT_FALSE(board.views().state().viewPopupEnabled);
    EXPECT_EQ(board.views().state().viewRow, 0);
    // The sheet follows the printable area of the page setup.
    EXPECT_EQ(board.page().pPref[3], 559);
    // 559 and 783 are what FakeBoardView::printableSize returns, so changing the fixture's size
    // changes both expectations.
    EXPECT_EQ(board.page().pPref[4], 783);
}

TEST_F(BoardViews, TheSeparatorStopsAtItsLimits)
{
    EXPECT_EQ(separatorDragPosition(50, 590, 120, 100), 120);
    EXPECT_EQ(separatorDragPosition(300, 590, 120, 100), 300);
    // The lower limit is the pane height less the last argument: 590 - 100 = 490. In the low pane
    // below, 200 - 100 = 100 is less than the upper limit 120, and the lower limit wins.
    EXPECT_EQ(separatorDragPosition(560, 590, 120, 100), 490);
    EXPECT_EQ(separatorDragPosition(150, 200, 120, 100), 100); // a low pane
}

TEST_F(BoardViews, KeysActInTheNormalViewOnly)
{
    struct Case {
        const char *what;
        QString key;
        // Filled in the order shift, option: {true} is shift alone, {false, true} option alone.
        KeyModifiers mods;
        qint64 cmode, dmode, drawMode;
        QStringList ran;
        int cautions;
    } cases[] = {
        {"tab steps the items", "\t", {}, 0, 0, 0, {"ItemSelectToggle"}, 0},
        {"option+tab steps the items", "\t", {false, true}, 0, 0, 4, {"ItemSelectToggle"}, 0},
        {"shift+tab steps the figures", "\t", {true}, 0, 0, 0, {"FigureSelectToggle"}, 0},
        {"shift+tab with a tool", "\t", {true}, 0, 0, 4, {}, 1},
        {"option+shift+tab steps both", "\t", {true, true}, 0, 0, 0, {"ItemSelectToggle", "FigureSelectToggle"}, 0},
        {"option+shift+tab with a tool", "\t", {true, true}, 0, 0, 4, {"ItemSelectToggle"}, 1},
        {"backspace, one item", "\x08", {}, 1, 0, 0, {"ItemDelete"}, 0},
        {"backspace, one figure", "\x08", {}, 0, 1, 0, {"FigureDelete"}, 0},
        {"backspace, an item and a figure", "\x08", {}, 1, 1, 0, {"ObjectDeleteSelect"}, 0},
        {"backspace, several items", "\x08", {}, 2, 0, 0, {"ObjectDeleteSelect"}, 0},
        {"backspace, nothing selected", "\x08", {}, 0, 0, 0, {}, 0},
        {"forward delete, one item", "\x7f", {}, 1, 0, 0, {"ItemDelete"}, 0},
        {"forward delete, an item and a figure", "\x7f", {}, 1, 1, 0, {"ObjectDeleteSelect"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ran.clear();
        ui->cautions.clear();
        // ran and the cautions add up over all three modes, yet each case expects the result of a
        // single key press. A key that also acted in the whole view or the list would show up as a
        // repeated entry.
        for (qint64 mode : {ViewNormal, ViewWhole, ViewList}) {
            showView(board, mode);
            // Leaving the list takes its (here empty) selection: the modes are set after.
            board.state().pCmode = c.cmode;
            board.state().pDmode = c.dmode;
            board.state().pDrawMode = c.drawMode;
            board.gestures().ActionKeyDownBoard(c.key, c.mods);
        }
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(ui->cautions.size(), c.cautions);
    }
}

TEST_F(BoardViews, EscapePutsTheToolAwayAndTakesItOutAgain)
{
    view.tool = 4;
    board.gestures().ActionKeyDownBoard("\x1b", {});
    EXPECT_EQ(view.tool, 0);
    board.gestures().ActionKeyDownBoard("\x1b", {});
    EXPECT_EQ(view.tool, 4);
    // This board shares the view with the first one, and Escape still brings no tool back: the
    // tool put away is remembered by the board, not by the view.
    Board other(view); // a board that never put a tool away
    view.tool = 0;
    other.gestures().ActionKeyDownBoard("\x1b", {});
    EXPECT_EQ(view.tool, 0);
}

} // namespace
