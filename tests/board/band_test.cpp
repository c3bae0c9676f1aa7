// The rubber band: what a band selects by its edges, in either direction, at a scroll
// position, and what a click without a drag does.
#include "boardfixture.h"

using namespace pinloft;
using namespace pinloft::test;

namespace {

class BandTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
        card = addCard(AttributedString(QStringLiteral("札")), 100, 100, 50, 40);
    }
    // A whole gesture: press, drag to the end corner, release.
    void band(qint64 x1, qint64 y1, qint64 x2, qint64 y2)
    {
        BandGesture &band = board.gestures().band();
        band.press(x1, y1, {});
        band.move(x2, y2, {});
        band.release(x2, y2, {}, true);
    }
    bool selected(qint64 n) const { return board.page().pCItem[n].selected.value_or(false); }
    qint64 card = 0;
};

TEST_F(BandTest, EdgesDirectionAndScroll)
{
    struct Case {
        qint64 x1, y1, x2, y2, scrollX;
        bool selects;
    };
    const Case cases[] = {
        {99, 99, 151, 141, 0, true},
        {100, 99, 151, 141, 0, false}, // the item's edge on the band's edge
        {99, 99, 150, 141, 0, false},
        {99, 100, 151, 141, 0, false},
        {151, 141, 99, 99, 0, true},   // dragged up and left
        {49, 99, 101, 141, 50, true},  // the item shows at canvas x 50
        {99, 99, 151, 141, 50, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " scroll " << c.scrollX);
        board.page().pCItem[card].selected = false;
        board.state().pCmode = board.state().pCsel = 0;
        view.scroll = QPoint(int(c.scrollX), 0);
        band(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(selected(card), c.selects);
        EXPECT_EQ(board.state().pCmode, c.selects ? 1 : 0);
        EXPECT_EQ(board.state().pCsel, c.selects ? card : 0);
    }
}

TEST_F(BandTest, CornerOnRowOrColumnZeroCounts)
{
    band(0, 0, 200, 200);
    EXPECT_TRUE(selected(card));
    EXPECT_EQ(board.state().pCmode, 1);
}

TEST_F(BandTest, ClickWithoutDragNeverReusesThePreviousBand)
{
    band(10, 10, 300, 300);
    ASSERT_TRUE(selected(card));
    board.state().pCmode = 0;
    view.paints.clear();
    // A press and release far from the card: the old end corner must not make a band.
    board.gestures().band().press(5, 5, {});
    board.gestures().band().release(5, 5, {}, false);
    EXPECT_FALSE(selected(card)) << "the release clears the items";
    EXPECT_EQ(board.state().pCmode, 0);
    EXPECT_FALSE(view.paints.contains(3));
}

TEST_F(BandTest, SkipsLockedHiddenAndDeletedAndCountsFigures)
{
    GroupRecord hidden;
    hidden.gno = 4;
    hidden.gact = false;
    board.page().pGroup.append(hidden);
    const qint64 second = addCard(AttributedString(QStringLiteral("二")), 160, 100, 20, 20);
    const qint64 locked = addCard(AttributedString(QStringLiteral("錠")), 110, 150, 20, 20);
    board.page().pCItem[locked].locked = true;
    const qint64 inHidden = addCard(AttributedString(QStringLiteral("隠")), 140, 150, 20, 20);
    board.page().pCItem[inHidden].gno = 4;
    const qint64 deleted = addCard(AttributedString(QStringLiteral("消")), 170, 150, 20, 20);
    board.page().pCItem[deleted].kind = QStringLiteral("del");
    const qint64 vertical = addFigure(QStringLiteral("line"), 100, 50, 100, 150);

    band(97, 49, 203, 181);
    EXPECT_TRUE(selected(card));
    EXPECT_TRUE(selected(second));
    EXPECT_FALSE(selected(locked));
    EXPECT_FALSE(selected(inHidden));
    EXPECT_FALSE(selected(deleted));
    EXPECT_TRUE(board.page().pDItem[vertical].selected.value_or(false));
    EXPECT_EQ(board.state().pCmode, 2);
    EXPECT_EQ(board.state().pCsel, 0);
    EXPECT_EQ(board.state().pDmode, 1);
    EXPECT_EQ(board.state().pDsel, vertical);
    EXPECT_EQ(view.paints.last(), 3);

    // The vertical line counts 2 pixels either side: a band starting at x 98 misses it.
    board.page().pDItem[vertical].selected = false;
    board.state().pCmode = board.state().pDmode = 0;
    band(98, 49, 103, 151);
    EXPECT_FALSE(board.page().pDItem[vertical].selected.value_or(false));
}

TEST_F(BandTest, NoBandOutsideNormalViewOrWithAFigureTool)
{
    showView(board, ViewWhole);
    band(10, 10, 300, 300);
    EXPECT_FALSE(selected(card));
    showView(board, ViewNormal);
    board.state().pDrawMode = 4;
    band(10, 10, 300, 300);
    EXPECT_FALSE(selected(card));
}

} // namespace
