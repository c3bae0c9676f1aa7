// The snapping grid: coordinates onto even, odd or any lines, negative ones by the same rule,
// and aligning the selection as one undo step.
#include "boardfixture.h"

#include "common/docprefs.h"
#include "document/undo/undojournal.h"

using namespace pinloft;
using namespace pinloft::test;

namespace {

TEST(GridSnapTest, PitchTwentyTable)
{
    // coordinate, then the result for even, odd and any lines.
    const qint64 table[][4] = {
        {0, 0, 20, 0},       {9, 0, 20, 0},       {10, 0, 20, 20},     {11, 0, 20, 20},   {19, 0, 20, 20},
        {20, 40, 20, 20},    {21, 40, 20, 20},    {29, 40, 20, 20},    {30, 40, 20, 40},  {31, 40, 20, 40},
        {40, 40, 60, 40},    {-9, 0, -20, 0},     {-10, 0, -20, 0},    {-11, 0, -20, -20}, {-19, 0, -20, -20},
        {-20, 0, -20, -20},  {-21, -40, -20, -20}, {-29, -40, -20, -20}, {-30, -40, -20, -20}, {-31, -40, -20, -40},
    };
    for (const auto &row : table)
        for (qint64 mode = 0; mode < 3; ++mode)
            EXPECT_EQ(gridSnap(row[0], 20, mode), row[mode + 1]) << row[0] << " in mode " << mode;
}

TEST(GridSnapTest, SmallPitchesAndOtherModes)
{
    // Pitch 10, negative coordinates round by the nearest line like positive ones.
    EXPECT_EQ(gridSnap(-3, 10, GridAny), 0);
    // -7 lies 3 from -10 and 7 from 0. Cutting the quotient off towards zero would give 0 here.
    EXPECT_EQ(gridSnap(-7, 10, GridAny), -10);
    EXPECT_EQ(gridSnap(3, 10, GridAny), 0);
    EXPECT_EQ(gridSnap(7, 10, GridAny), 10);
    // Pitch 1: every line in mode 2, the next even or odd one otherwise.
    for (qint64 c : {-3, -2, 0, 5, 8}) {
        EXPECT_EQ(gridSnap(c, 1, GridAny), c);
        // A coordinate on a line of the wrong kind is a tie between its two neighbours, and ties
        // go up: -3 gives -2 and 5 gives 6.
        EXPECT_EQ(gridSnap(c, 1, GridEven), c % 2 == 0 ? c : c + 1);
        // The test is != 0 and not == 1, because the remainder of a negative odd number is -1 in
        // C++.
        EXPECT_EQ(gridSnap(c, 1, GridOdd), c % 2 != 0 ? c : c + 1);
    }
    // A pitch below 1 snaps nothing.
    for (qint64 pitch : {0, -5})
        for (qint64 mode = 0; mode < 3; ++mode)
            EXPECT_EQ(gridSnap(137, pitch, mode), 137);
    // Any mode other than 0 and 1 allows every line.
    EXPECT_EQ(gridSnap(31, 20, 5), gridSnap(31, 20, GridAny));
    // Cards take the grid use as their mode, and a value other than 0 and 1 becomes 2.
    EXPECT_EQ((std::array<qint64, 3>{itemGridMode(0), itemGridMode(1), itemGridMode(7)}),
              (std::array<qint64, 3>{0, 1, 2}));
    // Figures swap the first two modes: where cards sit on even lines, figures sit on odd ones,
    // and the other way round.
    EXPECT_EQ((std::array<qint64, 3>{figureGridMode(0), figureGridMode(1), figureGridMode(7)}),
              (std::array<qint64, 3>{1, 0, 2}));
}

class GridTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
        // The preferences belong to the page, so they are set after newDocument().
        auto &p = board.page().pPref;
        p[docpref::GridPitchX] = 20;
        p[docpref::GridPitchY] = 20;
        p[docpref::Paper] = 0;
    }
    void gridUse(qint64 use) { board.page().pPref[docpref::GridUse] = use; }
};

TEST_F(GridTest, DifferentPitchesOnTheTwoAxes)
{
    board.page().pPref[docpref::GridPitchY] = 30;
    // The same coordinate goes in on both axes, so the results can differ by the pitch alone: 25
    // is 5 from 20 at pitch 20, and 5 from 30 at pitch 30.
    EXPECT_EQ(board.sheet().ObjectGridOnX(25, 2), 20);
    EXPECT_EQ(board.sheet().ObjectGridOnY(25, 2), 30);
}

TEST_F(GridTest, LoneItemAndLoneFigureByGridUse)
{
    struct Case {
        qint64 use;
        std::array<qint64, 2> item;
        std::array<qint64, 4> line;
    };
    // The card starts at (29, 52). Use 0 puts it on even lines, 40 and 40; use 1 on odd ones, 20
    // and 60. The line from (5, 5) to (33, 17) goes the other way: use 0 takes odd lines, where
    // all four numbers become 20, and use 1 even lines, where 5 and 17 become 0 and 33 becomes 40.
    const Case cases[] = {
        {0, {40, 40}, {20, 20, 20, 20}}, // the line shrinks to a point
        {1, {20, 60}, {0, 0, 40, 0}},
        {2, {20, 60}, {0, 0, 40, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.use);
        // List and count are reset together, leaving just slot 0, so the next card or figure is
        // number 1 again.
        board.page().pCItem = ItemRecords{ItemRecord{}};
        board.page().pCIcnt = 0;
        board.page().pDItem = FigureRecords{FigureRecord{}};
        board.page().pDIcnt = 0;
        gridUse(c.use);
        const qint64 n = addCard(AttributedString(QStringLiteral("札")), 29, 52, 100, 64);
        board.page().pCItem[n].selected = true;
        board.state().pCmode = 1;
        board.state().pCsel = n;
        board.state().pDmode = 0;
        // The journal is not reset between the cases, so the step is counted from here.
        const qint64 stepBefore = board.page().pUndoPos;
        board.sheet().ItemGridOn();
        const ItemRecord &item = board.page().pCItem[n];
        EXPECT_EQ((std::array<qint64, 2>{*item.x, *item.y}), c.item);
        EXPECT_EQ(item.w, 100) << "the size stays";
        EXPECT_EQ(board.page().pUndoPos, stepBefore + 1);

        const qint64 f = addFigure(QStringLiteral("line"), 5, 5, 33, 17, true);
        board.state().pCmode = 0;
        board.state().pDmode = 1;
        board.state().pDsel = f;
        board.sheet().FigureGridOn();
        const FigureRecord &line = board.page().pDItem[f];
        EXPECT_EQ((std::array<qint64, 4>{*line.x1, *line.y1, *line.x2, *line.y2}), c.line);
    }
}

TEST_F(GridTest, AlignTheSelectionAndUndoIt)
{
    gridUse(2);
    const qint64 a = addCard(AttributedString(QStringLiteral("一")), 29, 52, 100, 64);
    const qint64 b = addCard(AttributedString(QStringLiteral("二")), 41, 41, 10, 10);
    const qint64 c = addCard(AttributedString(QStringLiteral("三")), 33, 33, 10, 10);
    const qint64 f = addFigure(QStringLiteral("line"), 33, 17, 5, 5, true);
    board.page().pCItem[a].selected = true;
    board.page().pCItem[b].selected = true;
    board.page().pCItem[b].locked = true;
    board.state().pCmode = 2;
    board.state().pDmode = 1;
    board.state().pDsel = f;
    // Goes through the command and not the two sheet calls, so this also covers that it aligns
    // cards and figures together.
    board.run(QStringLiteral("DocSetGridAll"));

    EXPECT_EQ(board.page().pCItem[a].x, 20);
    EXPECT_EQ(board.page().pCItem[b].x, 40) << "a locked selected item is aligned";
    EXPECT_EQ(board.page().pCItem[c].x, 33) << "an unselected item stays";
    const FigureRecord &line = board.page().pDItem[f];
    EXPECT_EQ((std::array<qint64, 4>{*line.x1, *line.y1, *line.x2, *line.y2}),
              (std::array<qint64, 4>{40, 20, 0, 0}))
        << "the end points keep their order";
    EXPECT_EQ(board.page().pUndoPos, 2) << "items and figures are one step each";

    // The figures were recorded last, so the first undo gives back the line and leaves the cards
    // aligned. The second one gives back the cards.
    ASSERT_TRUE(EditUndo(board.page()));
    EXPECT_EQ(line.x1, 33);
    EXPECT_EQ(board.page().pCItem[a].x, 20);
    ASSERT_TRUE(EditUndo(board.page()));
    EXPECT_EQ(board.page().pCItem[a].x, 29);
    EXPECT_EQ(board.page().pCItem[b].y, 41);
}

TEST_F(GridTest, NothingSelectedRecordsNothing)
{
    addCard(AttributedString(QStringLiteral("一")), 29, 52);
    board.state().pCmode = 0;
    board.sheet().ItemGridOn();
    EXPECT_EQ(board.page().pUndoPos, 0);
    EXPECT_TRUE(view.paints.isEmpty() || view.paints.last() != 1);
    // A mode that claims a selection the keys no longer hold: no step, but a repaint.
    board.state().pCmode = 2;
    // The paints so far are dropped so that the whole list can be compared with the single
    // repaint.
    view.paints.clear();
    board.sheet().ItemGridOn();
    EXPECT_EQ(board.page().pUndoPos, 0);
    EXPECT_EQ(view.paints, QList<qint64>{1});
}

TEST_F(GridTest, AlignedPastAnUnboundedSheetGrowsItInTheSameStep)
{
    auto &p = board.page().pPref;
    p[docpref::Paper] = docpref::PaperUnbounded;
    p[docpref::MinX] = p[docpref::MinY] = 0;
    p[docpref::MaxX] = p[docpref::MaxY] = 100;
    p[docpref::SheetWidth] = p[docpref::SheetHeight] = 100;
    // Called once the new extent is in the preferences, so that the sheet's offset is worked out
    // from it.
    board.sheet().InitOffset();
    gridUse(2);
    const qint64 n = addCard(AttributedString(QStringLiteral("端")), 95, 10, 50, 20);
    board.page().pCItem[n].selected = true;
    board.state().pCmode = 1;
    board.state().pCsel = n;
    board.sheet().ItemGridOn();
    // 95 goes to the nearest line, 100. With its width of 50 the card then ends at 150, and the
    // sheet's right limit follows to just that point.
    EXPECT_EQ(board.page().pCItem[n].x, 100);
    EXPECT_EQ(p[docpref::MaxX], 150);
    ASSERT_TRUE(EditUndo(board.page()));
    EXPECT_EQ(board.page().pCItem[n].x, 95);
    EXPECT_EQ(p[docpref::MaxX], 100) << "one undo takes back the move and the growth";
}

} // namespace
