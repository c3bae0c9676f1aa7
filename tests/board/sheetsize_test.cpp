// The sheet's size: shrinking it to its objects, the size from the document settings with its
// warning, the view extent from the bounds, moving the origin, and the pane's layout arithmetic.
#include "boardfixture.h"

#include "board/boardlayout.h"
#include "common/appsettings.h"
#include "common/docprefs.h"
#include "document/undo/undojournal.h"

using namespace pinloft;
using namespace pinloft::test;

namespace {

// Fixture for a board holding one new document on an unbounded 1000 x 800 sheet. unboundedSheet
// puts a chosen sheet in place and sheet() reads the stored result back, so a test can compare
// bounds and size in one expectation.
class SheetSizeTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
        // Comes after newDocument because it writes into the preferences of the page that document
        // is shown on.
        unboundedSheet(0, 0, 1000, 800);
    }
    // Stores the size as maximum minus minimum, so bounds and size agree at the start of a test.
    // Nothing here requires the maximum to be the larger: bounds of 10 and 5 store a width of -5.
    void unboundedSheet(qint64 minX, qint64 minY, qint64 maxX, qint64 maxY)
    {
        auto &p = board.page().pPref;
        p[docpref::Paper] = docpref::PaperUnbounded;
        p[docpref::MinX] = minX;
        p[docpref::MinY] = minY;
        p[docpref::MaxX] = maxX;
        p[docpref::MaxY] = maxY;
        p[docpref::SheetWidth] = maxX - minX;
        p[docpref::SheetHeight] = maxY - minY;
        // The preferences alone do not move the view extent held in state(); InitOffset brings it
        // in line with them.
        board.sheet().InitOffset();
    }
    // The order is min x, min y, max x, max y, width, height, and the expected arrays in the tests
    // follow it.
    std::array<qint64, 6> sheet() const
    {
        const auto &p = board.page().pPref;
        return {p[docpref::MinX], p[docpref::MinY], p[docpref::MaxX], p[docpref::MaxY], p[docpref::SheetWidth],
                p[docpref::SheetHeight]};
    }
};

TEST_F(SheetSizeTest, ShrinkToTheObjectsAndUndo)
{
    addCard(AttributedString(QStringLiteral("一")), 100, 50, 200, 100);
    addCard(AttributedString(QStringLiteral("二")), 400, 300, 100, 64);
    board.run(QStringLiteral("DocSizeFit"));
    // The cards span x 100 to 300 and 400 to 500, y 50 to 150 and 300 to 364. Their union is (100,
    // 50) to (500, 364), which is 400 x 314.
    EXPECT_EQ(sheet(), (std::array<qint64, 6>{100, 50, 500, 364, 400, 314}));
    EXPECT_EQ(board.sheet().state().pOSXoff, 100) << "the extent follows the bounds";
    EXPECT_EQ(board.sheet().state().pOSWidth, 400);
    EXPECT_TRUE(board.pChanged());
    EXPECT_EQ(board.page().pUndoPos, 1);

    // A second time there is nothing to do.
    board.run(QStringLiteral("DocSizeFit"));
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("最小化の必要はありません。"));
    EXPECT_EQ(ui->cautions[0].explanation, QStringLiteral("書類は最小サイズです。"));
    EXPECT_EQ(board.page().pUndoPos, 1);

    // Undo has to bring back the bounds and the size together, because the step recorded both
    // changes as one.
    ASSERT_TRUE(EditUndo(board.page()));
    EXPECT_EQ(sheet(), (std::array<qint64, 6>{0, 0, 1000, 800, 1000, 800}));
    ASSERT_TRUE(EditRedo(board.page()));
    EXPECT_EQ(sheet(), (std::array<qint64, 6>{100, 50, 500, 364, 400, 314}));
}

TEST_F(SheetSizeTest, ShrinkMovesOnlyEdgesThatLieOutside)
{
    struct Case {
        std::array<qint64, 4> line;
        std::array<qint64, 4> sheetBefore;
        std::array<qint64, 6> after;
    };
    // The first line is drawn from its larger corner, so its ends must be sorted: x 300 and 100
    // give 100 to 300, y 500 and 200 give 200 to 500. In the second, the left and top ends at -50
    // lie beyond the sheet's 0, and shrinking must not widen the sheet to reach them.
    const Case cases[] = {
        {{300, 500, 100, 200}, {0, 0, 1000, 1000}, {100, 200, 300, 500, 200, 300}},
        // Crossing the left and top edges: only right and bottom move in.
        {{-50, -50, 300, 400}, {0, 0, 1000, 1000}, {0, 0, 300, 400, 300, 400}},
    };
    for (const Case &c : cases) {
        // Leaves only the blank record at index 0 and a count of zero, so the line of the previous
        // case cannot stretch the span being measured.
        board.page().pDItem = FigureRecords{FigureRecord{}};
        board.page().pDIcnt = 0;
        addFigure(QStringLiteral("line"), c.line[0], c.line[1], c.line[2], c.line[3]);
        unboundedSheet(c.sheetBefore[0], c.sheetBefore[1], c.sheetBefore[2], c.sheetBefore[3]);
        board.sheet().RemakePageMin();
        EXPECT_EQ(sheet(), c.after);
    }
}

TEST_F(SheetSizeTest, ShrinkingAnEmptyDocumentLeavesTheSheetAndSaysSo)
{
    // With no objects there is no span to shrink to. The bounds must not collapse to zero, and no
    // undo step or changed mark may appear.
    board.sheet().RemakePageMin();
    EXPECT_EQ(sheet(), (std::array<qint64, 6>{0, 0, 1000, 800, 1000, 800}));
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("最小化の必要はありません。"));
    EXPECT_EQ(board.page().pUndoPos, 0);
    EXPECT_FALSE(board.pChanged());
}

TEST_F(SheetSizeTest, OutOfSheetTest)
{
    struct Case {
        qint64 x, y, w, h;
        bool outside;
    };
    // An object that ends exactly on the edge is still inside: y 290 with height 10 reaches 300
    // and passes, height 11 reaches 301 and does not. A negative width runs to the left, so x 100
    // with -100 stops at 0 and passes, while -150 reaches -50 and is outside.
    const Case cases[] = {
        {0, 0, 400, 300, false}, {1, 0, 400, 300, true},  {-1, 10, 5, 5, true},
        {100, 10, -150, 5, true}, {100, 10, -100, 5, false}, {10, 290, 5, 10, false}, {10, 290, 5, 11, true},
    };
    for (const Case &c : cases) {
        board.page().pCItem = ItemRecords{ItemRecord{}};
        board.page().pCIcnt = 0;
        addCard(AttributedString(QStringLiteral("札")), c.x, c.y, c.w, c.h);
        EXPECT_EQ(board.sheet().SetSizeWinFlow(400, 300), c.outside) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
    // A deleted item far outside does not count; figures drawn backwards count by their span.
    board.page().pCItem[1].kind = QStringLiteral("del");
    addFigure(QStringLiteral("line"), 300, 200, 100, 50);
    // The line runs from x 300 back to 100, so its right end is 300: within a width of 400, but
    // past the 250 tried next.
    EXPECT_FALSE(board.sheet().SetSizeWinFlow(400, 300));
    EXPECT_TRUE(board.sheet().SetSizeWinFlow(250, 300));
}

TEST_F(SheetSizeTest, FixedSizeFromTheSettingsWarnsAndAppliesAllTheSame)
{
    // The card covers x 700 to 800, wholly to the right of the 595 wide sheet set next, which is
    // what brings up the caution.
    addCard(AttributedString(QStringLiteral("外")), 700, 10, 100, 20);
    board.sheet().SetSizeDoc(595, 842, 0, 1);
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("書類外に出てしまうオブジェクトがあります。"));
    EXPECT_EQ(ui->cautions[0].explanation, QStringLiteral("リスト表示で座標を書き換える等して下さい。"));
    const auto &p = board.page().pPref;
    EXPECT_EQ(p[docpref::SheetWidth], 595);
    EXPECT_EQ(p[docpref::Paper], 0);
    EXPECT_EQ(p[docpref::SizeMode], 1);
    // A fixed sheet keeps its size in the width and height alone; its four bounds are zeroed.
    EXPECT_EQ(sheet(), (std::array<qint64, 6>{0, 0, 0, 0, 595, 842}));
    EXPECT_EQ(board.page().pCItem[1].x, 700) << "the objects stay where they are";
    EXPECT_EQ(board.page().pUndoPos, 0);
    EXPECT_FALSE(board.pChanged());

    // Unbounded again: the size mode stays, and the emptied bounds make room for the sheet
    // rather than leaving it none.
    board.sheet().SetSizeDoc(800, 600, docpref::PaperUnbounded, 999);
    // The 999 passed as the mode is not stored when the paper is unbounded, so the earlier choice
    // of 1 survives.
    EXPECT_EQ(p[docpref::SizeMode], 1);
    EXPECT_EQ(sheet(), (std::array<qint64, 6>{0, 0, 800, 600, 800, 600}));
}

TEST_F(SheetSizeTest, SizeSourceFromTheDialogChoice)
{
    auto &app = gAppSettings().gPref;
    // The table holds a width and a height for each paper, so paper 1 starts two entries after
    // paper 0.
    app[pref::PaperFirst + 2] = 515; // B5
    app[pref::PaperFirst + 3] = 728;
    app[pref::PaperFirst] = 595;     // A4
    app[pref::PaperFirst + 1] = 842;
    view.printable = QSize(559, 783);
    struct Case {
        qint64 storedPaper, storedMode, paper, mode;
        std::optional<std::pair<qint64, qint64>> size; // nothing: no change
        bool dropsPageSetup;
    };
    // Each row gives the stored paper and mode, then the dialog's choice. Going from 0/0 to 1/0
    // changes nothing, yet 1/1 to 1/0 takes the printable 559 x 783, and 1/1 to 0/0 takes paper
    // 0's 595 x 842 from the table. The page setup string is emptied only in the two rows that go
    // from mode 0 to mode 1.
    const Case cases[] = {
        {0, 0, 0, 0, std::nullopt, false},
        {999, 0, 999, 999, std::nullopt, false},
        {0, 0, 1, 0, std::nullopt, false},               // only the popup changed
        {1, 1, 1, 1, std::nullopt, false},
        {0, 0, 1, 1, std::pair{515, 728}, true},         // to user-defined: the table
        {1, 1, 1, 0, std::pair{559, 783}, false},        // to page setup first: the page setup
        {1, 1, 0, 0, std::pair{595, 842}, false},        // another paper wins over the page setup
        {999, 0, 1, 0, std::pair{559, 783}, false},
        {999, 0, 1, 1, std::pair{515, 728}, true},
        {999, 1, 1, 0, std::pair{515, 728}, false},
        {0, 0, 999, 999, std::pair{462, 552}, false},    // the room beside the column
    };
    view.canvas = QRect(2, 22, 400, 400);
    // With the canvas corner at (2, 22), this pane yields the 462 x 552 of the last row, the same
    // figures canvasRoom gives for 685 x 590. The canvas's own 400 x 400 is not what is taken.
    view.pane = QSize(685, 590);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedPaper << "/" << c.storedMode << " -> " << c.paper << "/" << c.mode);
        auto &p = board.page().pPref;
        p[docpref::Paper] = c.storedPaper;
        p[docpref::SizeMode] = c.storedMode;
        // A 1 x 1 size matches no expected result, so a row that should change nothing can be told
        // from one that wrote a size.
        p[docpref::SheetWidth] = 1;
        p[docpref::SheetHeight] = 1;
        // Filled again for each row, as an earlier row may have emptied it.
        board.page().pPrefS[2] = QStringLiteral("setup");
        board.sheet().GenPrefDlg2(c.paper, c.mode);
        if (c.size) {
            EXPECT_EQ(p[docpref::SheetWidth], c.size->first);
            EXPECT_EQ(p[docpref::SheetHeight], c.size->second);
            EXPECT_EQ(p[docpref::Paper], c.paper);
        } else {
            EXPECT_EQ(p[docpref::SheetWidth], 1);
        }
        EXPECT_EQ(board.page().pPrefS[2].isEmpty(), c.dropsPageSetup);
    }
}

TEST_F(SheetSizeTest, ViewExtentFromTheBounds)
{
    // The extent is maximum minus minimum, -120 to 800 giving 920, and the offset is the minimum
    // itself. The last case shows that reversed bounds pass through as a width of -5 and are not
    // raised to zero.
    const struct {
        std::array<qint64, 4> bounds; // min x, min y, max x, max y
        qint64 width, height;
    } cases[] = {{{-120, -40, 800, 600}, 920, 640}, {{0, -40, 800, 600}, 800, 640}, {{0, 0, 0, 0}, 0, 0},
                 {{10, 0, 5, 0}, -5, 0}};
    for (const auto &c : cases) {
        unboundedSheet(c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3]);
        EXPECT_EQ(board.sheet().state().pOSWidth, c.width);
        EXPECT_EQ(board.sheet().state().pOSHeight, c.height);
        EXPECT_EQ(board.sheet().state().pOSXoff, c.bounds[0]);
        EXPECT_EQ(board.sheet().state().pOSYoff, c.bounds[1]);
    }
}

TEST_F(SheetSizeTest, MovingTheOriginUndoesAndRedoesToTheSameRecords)
{
    unboundedSheet(-120, -40, 500, 300);
    const qint64 a = addCard(AttributedString(QStringLiteral("一")), -100, -30, 50, 20);
    const qint64 gone = addCard(AttributedString(QStringLiteral("消")), -110, -35, 50, 20);
    board.page().pCItem[gone].kind = QStringLiteral("del");
    const qint64 f = addFigure(QStringLiteral("line"), -120, 0, 400, 300);
    // Whole record arrays are kept for comparison, so undo is held to every field and to the
    // deleted slot, not just to the coordinates checked by hand.
    const ItemRecords itemsBefore = board.page().pCItem;
    const FigureRecords figuresBefore = board.page().pDItem;

    board.run(QStringLiteral("DocZero"));
    // The minimum (-120, -40) moves to (0, 0), so live objects shift by +120 and +40: the card
    // goes from (-100, -30) to (20, 10) and the line's end from x 400 to 520. The maximum becomes
    // (620, 340) while the size stays 620 x 340.
    EXPECT_EQ(board.page().pCItem[a].x, 20);
    EXPECT_EQ(board.page().pCItem[a].y, 10);
    EXPECT_EQ(board.page().pCItem[gone].x, -110) << "a deleted slot keeps its place";
    EXPECT_EQ(board.page().pDItem[f].x2, 520);
    EXPECT_EQ(sheet(), (std::array<qint64, 6>{0, 0, 620, 340, 620, 340}));
    EXPECT_EQ(board.sheet().state().pOSXoff, 0);
    EXPECT_TRUE(board.pChanged());
    // Taken before the undo, so that redo can be compared with the exact result of the first run.
    const ItemRecords itemsAfter = board.page().pCItem;
    const FigureRecords figuresAfter = board.page().pDItem;

    board.run(QStringLiteral("EditUndo"));
    EXPECT_EQ(board.page().pCItem, itemsBefore);
    EXPECT_EQ(board.page().pDItem, figuresBefore);
    EXPECT_EQ(sheet()[0], -120);
    // Undo and redo run as board commands here, and the view offset has to follow the restored
    // bounds as well as the page.
    EXPECT_EQ(board.sheet().state().pOSXoff, -120);
    board.run(QStringLiteral("EditRedo"));
    EXPECT_EQ(board.page().pCItem, itemsAfter);
    EXPECT_EQ(board.page().pDItem, figuresAfter);
    EXPECT_EQ(board.sheet().state().pOSYoff, 0);
}

TEST(PaneLayoutTest, CanvasRoomAndLists)
{
    EXPECT_EQ(canvasRoom(685, 590, 2, 22), (CanvasRoom{462, 552}));
    // In the case above 223 is lost from the width and 38 from the height; taken from 100 x 20
    // that would leave less than nothing, so both results stop at zero.
    EXPECT_EQ(canvasRoom(100, 20, 2, 22), (CanvasRoom{0, 0})) << "never negative";
    EXPECT_EQ(listLayout(685, 590, 2, 24, 295, 8), (ListLayout{477, 271, 301, 271, 293}));
    // The larger pane gives up 208 of its width, more than the 150 there is here, so the width
    // stops at zero, and both list heights do the same.
    const ListLayout tiny = listLayout(150, 40, 2, 24, 10, 8);
    EXPECT_EQ(tiny.width, 0);
    EXPECT_EQ(tiny.itemsHeight, 0);
    EXPECT_EQ(tiny.figuresHeight, 0);
}

} // namespace
