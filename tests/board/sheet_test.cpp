// The sheet of a board: growing an unbounded sheet around its objects with the scroll bars and
// the "size" record, widening its bounds from the settings dialogs, and the growth code.
#include "boardfixture.h"

#include "common/docprefs.h"
#include "document/undo/undojournal.h"

using namespace pinloft;
using namespace pinloft::test;

namespace {

class SheetTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
        resetSheet();
    }
    void resetSheet()
    {
        // An unbounded sheet from (0, 0) to (1000, 800) on a 600 x 400 canvas scrolled to (0, 100).
        auto &p = board.page().pPref;
        p[docpref::Paper] = docpref::PaperUnbounded;
        p[docpref::SheetWidth] = 1000;
        p[docpref::SheetHeight] = 800;
        p[docpref::MinX] = 0;
        p[docpref::MinY] = 0;
        p[docpref::MaxX] = 1000;
        p[docpref::MaxY] = 800;
        board.sheet().InitOffset();
        view.canvas = QRect(2, 22, 600, 400);
        view.scroll = QPoint(0, 100);
        view.barsH.reset();
        view.barsV.reset();
        step.clear();
    }
    qint64 pref(int i) const { return board.page().pPref[size_t(i)]; }
    // The step a growth's "size" record joins.
    UndoStep step;
    std::array<qint64, 4> bounds() const
    {
        return {pref(docpref::MinX), pref(docpref::MinY), pref(docpref::MaxX), pref(docpref::MaxY)};
    }
};

TEST_F(SheetTest, GrowingLeftKeepsTheViewInPlaceAndRecordsTheSize)
{
    board.sheet().RemakePageSize(-50, 100, 50, 164, step);

    EXPECT_EQ(board.sheet().state().pOSXmin, -50);
    EXPECT_EQ(board.sheet().state().pOSWidth, 1050);
    EXPECT_EQ(board.sheet().state().pOSHeight, 800);
    EXPECT_EQ(board.sheet().state().pOSXoff, -50);
    EXPECT_EQ(view.scroll, QPoint(50, 100)) << "document x 0 stays at canvas x 0";
    ASSERT_TRUE(view.barsH);
    EXPECT_TRUE(view.barsH->enabled);
    EXPECT_EQ(view.barsH->maximum, 450);
    EXPECT_DOUBLE_EQ(view.barsH->knob.value_or(0), 600.0 / 1050.0);
    EXPECT_FALSE(view.barsV) << "the vertical bar is not touched";
    EXPECT_EQ(pref(docpref::SheetWidth), 1050);
    EXPECT_EQ(bounds(), (std::array<qint64, 4>{-50, 0, 1000, 800}));

    ASSERT_EQ(step.size(), 1);
    const UndoRecord &r = step[0];
    EXPECT_EQ(r.kind(), QStringLiteral("size"));
    EXPECT_FALSE(r.has(u"no"));
    EXPECT_FALSE(r.has(u"key"));
    const std::pair<const char16_t *, qint64> expected[] = {
        {u"beforeWidth", 1000}, {u"beforeHeight", 800}, {u"beforeXmax", 1000}, {u"beforeYmax", 800},
        {u"beforeXmin", 0},     {u"beforeYmin", 0},     {u"afterWidth", 1050}, {u"afterHeight", 800},
        {u"afterXmax", 1000},   {u"afterYmax", 800},    {u"afterXmin", -50},   {u"afterYmin", 0},
    };
    for (const auto &[key, value] : expected)
        EXPECT_EQ(r.value(key).toInteger(), value) << QString::fromUtf16(key).toStdString();

    // The growth undoes with its step and comes back with redo.
    ASSERT_TRUE(UndoPut(board.page(), step));
    ASSERT_TRUE(EditUndo(board.page()));
    EXPECT_EQ(bounds(), (std::array<qint64, 4>{0, 0, 1000, 800}));
    EXPECT_EQ(pref(docpref::SheetWidth), 1000);
    ASSERT_TRUE(EditRedo(board.page()));
    EXPECT_EQ(bounds(), (std::array<qint64, 4>{-50, 0, 1000, 800}));
}

// Where the rectangle lands against the extent: the code it makes, and whether only the bounds
// widen (code 0, no record) or the extent grows (a record, bounds = the extent).
TEST_F(SheetTest, GrowthByEdgeTable)
{
    struct Case {
        qint64 x1, y1, x2, y2;
        qint64 records;
        std::array<qint64, 4> bounds;
    };
    const Case cases[] = {
        {100, 100, 200, 200, 0, {0, 0, 1000, 800}},          // inside: nothing
        {300, 500, -100, 200, 1, {-100, 0, 1000, 800}},      // the end point is the smaller x
        {900, 700, 1100, 900, 1, {0, 0, 1100, 900}},         // right and bottom only
        {-10, -20, 1010, 820, 1, {-10, -20, 1010, 820}},     // all four sides at once
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x1);
        resetSheet();
        board.sheet().RemakePageSize(c.x1, c.y1, c.x2, c.y2, step);
        EXPECT_EQ(step.size(), c.records);
        EXPECT_EQ(bounds(), c.bounds);
    }
    // A growth on the right keeps the offset and the scroll position.
    resetSheet();
    board.sheet().RemakePageSize(900, 700, 1100, 900, step);
    EXPECT_EQ(board.sheet().state().pOSXoff, 0);
    EXPECT_EQ(view.scroll, QPoint(0, 100));
    ASSERT_TRUE(view.barsH && view.barsV);
    EXPECT_EQ(view.barsH->maximum, 500);
    EXPECT_EQ(view.barsV->maximum, 500);
}

TEST_F(SheetTest, ExtentCarriedToTheCanvasWidensOnlyTheBounds)
{
    board.sheet().reachCanvas(1200, board.sheet().state().pOSYmax);
    board.sheet().RemakePageSize(1100, 100, 1150, 200, step);
    EXPECT_TRUE(step.isEmpty());
    EXPECT_EQ(pref(docpref::MaxX), 1150);
    EXPECT_EQ(pref(docpref::SheetWidth), 1000) << "the width stays";
}

TEST_F(SheetTest, ScrollRangeIsNeverNegative)
{
    // A canvas wider than the grown extent leaves nothing to scroll.
    view.canvas = QRect(2, 22, 3000, 400);
    board.sheet().RemakePageSize(-50, 0, 10, 10, step);
    ASSERT_TRUE(view.barsH);
    EXPECT_EQ(view.barsH->maximum, 0);
    EXPECT_EQ(view.barsH->scroll, 0);
}

TEST_F(SheetTest, FixedSheetNeverGrows)
{
    board.page().pPref[docpref::Paper] = 0;
    const auto before = board.page().pPref;
    board.sheet().RemakePageSize(-500, -500, 5000, 5000, step);
    EXPECT_EQ(board.page().pPref, before);
    EXPECT_TRUE(step.isEmpty());
    EXPECT_FALSE(view.barsH);
    EXPECT_FALSE(board.sheet().ObjectResizeSheet(-500, -500, 100, 100));
    EXPECT_EQ(board.page().pPref, before);
}

TEST_F(SheetTest, ObjectResizeSheetWidensTheBoundsWithoutARecord)
{
    EXPECT_TRUE(board.sheet().ObjectResizeSheet(-20, 10, 50, 50));
    EXPECT_EQ(pref(docpref::MinX), -20);
    EXPECT_EQ(pref(docpref::SheetWidth), 1020);
    EXPECT_FALSE(board.sheet().ObjectResizeSheet(100, 100, 50, 50));
    // A negative size counts from the other corner.
    EXPECT_TRUE(board.sheet().ObjectResizeSheet(100, 900, 50, -50));
    EXPECT_EQ(pref(docpref::MaxY), 900);
    EXPECT_TRUE(step.isEmpty());
    EXPECT_EQ(board.sheet().state().pOSXmin, 0) << "the extent is left alone";
}

TEST(RemakePageSizeValTest, Digits)
{
    const struct {
        qint64 code, position, digit;
    } cases[] = {{1011, 1, 1}, {1011, 2, 1}, {1011, 3, 0}, {1011, 4, 1}, {1011, 0, 1011},
                 {1011, 5, 1011}, {12345, 4, 12}, {-7, 1, -7}, {110, 1, 0}, {110, 3, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(RemakePageSizeVal(c.code, c.position), c.digit) << c.code << " at " << c.position;
}

} // namespace
