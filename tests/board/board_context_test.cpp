// The contextual menu of the board: its target, its entries and what they do.
#include "boardfixture.h"

using namespace pinloft;
using namespace pinloft::test;

namespace {

// Tests the board's contextual menu by opening it at a point and comparing the entry titles, the
// target and the effects of choosing an entry. Each test starts with a new document and an empty
// command table, so entries that depend on a command appear only after offer() has registered it.
// An entry is chosen by its title, after the menu call that sets the target or position it acts
// on.
class BoardContext : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
        board.setCommands(&table);
    }
    qint64 selectedCard(qint64 x, qint64 y, qint64 w = 100, qint64 h = 50, const QString &kind = "text")
    {
        const qint64 n = addCard(AttributedString(QStringLiteral("c")), x, y, w, h, 0, kind);
        board.page().pCItem[n].selected = true;
        return n;
    }
    BoardCommandTable table;
    QStringList ran;
    void offer(const QString &name)
    {
        table.action(name, [this, name](Board &b) {
            // The position is read when the command runs, not when it is offered, so the log shows
            // what the board had set by then.
            ran << QStringLiteral("%1 %2,%3").arg(name).arg(b.state().pXnew).arg(b.state().pYnew);
        });
    }
};

TEST_F(BoardContext, OnlyOneSelectedObjectUnderThePointerIsATarget)
{
    const qint64 a = selectedCard(100, 100);
    selectedCard(150, 120);                // overlaps a at (160, 130)
    addCard(QStringLiteral("u"), 400, 100); // not selected
    const qint64 rect = addFigure("rect", 100, 300, 200, 400, true);
    addFigure("line", 300, 300, 400, 350, true);

    // Card a covers x 100 to 200 and the second card starts at x 150, so (120, 110) hits a alone.
    // At x 390 the line itself is at y 345, yet a click at y 305 still hits it.
    struct Case {
        QPoint at;
        qint64 csel, dsel;
        int cautions;
    } cases[] = {
        {{120, 110}, a, 0, 0},
        {{160, 130}, 0, 0, 1},   // two selected cards
        {{410, 110}, 0, 0, 0},   // an unselected card
        {{103, 350}, 0, rect, 0}, // near the rectangle's edge
        {{150, 350}, 0, 0, 0},   // inside the rectangle, away from its edges
        {{390, 305}, 0, 2, 0},   // a sloping line is hit anywhere in its box
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.at.x());
        // Cleared for each case, so that a caution from an earlier click is not counted again.
        ui->cautions.clear();
        board.MouseDownContext(c.at.x(), c.at.y());
        EXPECT_EQ(board.state().pCsel, c.csel);
        EXPECT_EQ(board.state().pDsel, c.dsel);
        EXPECT_EQ(ui->cautions.size(), c.cautions);
    }
    // While the editor is open no card is a target.
    board.editor().state().pEdit = true;
    // The same point hit card a in the first case, so only the open editor can make the result 0.
    board.MouseDownContext(120, 110);
    EXPECT_EQ(board.state().pCsel, 0);
}

TEST_F(BoardContext, TheItemMenuOffersWhatTheBoardCanDo)
{
    selectedCard(10, 10);
    EXPECT_EQ(board.CanvasBack_ConstructContextualMenu(20, 20), (QStringList{"枠線を表示", "-", "内容を編集"}));
    offer("ItemPref");
    offer("ItemDelete");
    // The first card stays selected too; the menu still has one target because only this card lies
    // under the pointer.
    const qint64 link = selectedCard(300, 10, 100, 50, "textFile");
    board.page().pCItem[link].frame = 1;
    offer("LinkLaunch");
    EXPECT_EQ(board.CanvasBack_ConstructContextualMenu(310, 20),
              (QStringList{"アイテムの設定...", "枠線を消す", "アイテムを削除...", "-", "リンク先を開く"}));
    board.CanvasBack_ContextualMenuAction("リンク先を開く");
    EXPECT_EQ(ran.size(), 1);
}

TEST_F(BoardContext, ShowingAFrameIsAnUndoableChange)
{
    const qint64 n = selectedCard(10, 10);
    board.CanvasBack_ConstructContextualMenu(20, 20);
    board.CanvasBack_ContextualMenuAction("枠線を表示");
    EXPECT_EQ(board.page().pCItem[n].frame, 1);
    EXPECT_TRUE(board.pChanged());
    // Adding the card records no step, so the frame change is the first.
    EXPECT_EQ(board.page().pUndoPos, 1);
    board.undoRedo(true);
    EXPECT_EQ(board.page().pCItem[n].frame, 0);
    EXPECT_EQ(cardText(n).string(), "c");
    board.undoRedo(false);
    EXPECT_EQ(board.page().pCItem[n].frame, 1);
}

TEST_F(BoardContext, EditingFromTheMenuOpensTheEditorOnTheCard)
{
    const qint64 n = selectedCard(100, 40);
    view.scroll = QPoint(50, 20);
    // With the scroll added, (60, 30) is (110, 50) on the sheet, inside the card.
    board.CanvasBack_ConstructContextualMenu(60, 30);
    board.CanvasBack_ContextualMenuAction("内容を編集");
    EXPECT_EQ(board.editor().state().pIno, n);
    EXPECT_EQ(board.editor().state().left, 100 - 50 + 2);
    EXPECT_EQ(board.editor().state().top, 40 - 20 + 22);
    EXPECT_EQ(board.page().pUndoPos, 1);
}

TEST_F(BoardContext, NewObjectsGoWhereTheMenuWasOpenedOnTheScrolledSheet)
{
    offer("MakeItemNew");
    offer("MakeItemOpenLink");
    view.scroll = QPoint(300, 200);
    EXPECT_EQ(board.CanvasBack_ConstructContextualMenu(15, 25), (QStringList{"新規テキスト", "新規リンク..."}));
    board.CanvasBack_ContextualMenuAction("新規テキスト");
    board.CanvasBack_ContextualMenuAction("新規リンク...");
    // Scroll plus click gives 300 + 15 and 200 + 25, and the position survives the first command.
    EXPECT_EQ(ran, (QStringList{"MakeItemNew 315,225", "MakeItemOpenLink 315,225"}));
}

TEST_F(BoardContext, ClicksInTheWholeViewAreMappedThroughItsScale)
{
    board.page().pPref[5] = 999;
    board.page().pPref[27] = 2000; // extent 2000 x 1000 in a 463 x 552 canvas
    board.page().pPref[28] = 1000;
    board.sheet().InitOffset();
    showView(board, ViewWhole);
    const qint64 n = selectedCard(1000, 500);
    // The width limits the scale to 463 / 2000 = 0.2315, so sheet (1000, 500) falls near (232,
    // 116). One pixel spans about 4.3 sheet units, hence the tolerance of 5.
    const QPoint sheet = board.gestures().sheetPointOf(232, 116);
    EXPECT_NEAR(sheet.x(), 1000, 5);
    EXPECT_NEAR(sheet.y(), 500, 5);
    // One pixel further in, about (1006, 505) on the sheet, so rounding cannot miss the card's
    // corner.
    board.MouseDownContext(233, 117);
    EXPECT_EQ(board.state().pCsel, n);
}

TEST_F(BoardContext, ListRowsNameTheirObjectByNumber)
{
    addCard(QStringLiteral("a"), 0, 0);
    // Both cards share one place and neither is selected, so only the number can tell them apart.
    const qint64 b = addCard(QStringLiteral("b"), 0, 0);
    EXPECT_TRUE(board.listRowMenu(false, b).isEmpty());
    offer("ItemDelete");
    EXPECT_EQ(board.listRowMenu(false, b), QStringList{"削除..."});
    board.CanvasBack_ContextualMenuAction("削除...");
    EXPECT_EQ(board.state().pCsel, b);
    EXPECT_EQ(board.state().pCmode, 1);
    EXPECT_EQ(ran.size(), 1);
}

} // namespace
