// The mouse on the board without a window: hit tests, hover, drags committed as one undo
// step, auto-scroll at the edge, joining cards and stepping the selection.
#include "boardfixture.h"

#include "common/appsettings.h"
#include "common/docprefs.h"

#include "document/undo/undojournal.h"
#include "document/page/linkresolve.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

using namespace pinloft;
using namespace pinloft::test;

namespace {

class BoardMouseTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
        // The resize test below relies on this minimum of 20 by 20.
        board.page().pPref[docpref::MinObjectWidth] = 20;
        board.page().pPref[docpref::MinObjectHeight] = 20;
    }

    // A gesture as the pane delivers it: the pointer arrives, presses, moves in steps and
    // lets go.
    static void drag(Board &on, QPoint from, QPoint to, MouseKeys keys = {}, int steps = 4)
    {
        // The hover comes first because it is what prepares a move or a resize of a selected
        // object; the press then starts from what it prepared.
        on.gestures().Event_MouseMove(from.x(), from.y());
        on.gestures().Event_MouseDown(from.x(), from.y(), keys);
        // The last step lands exactly on the end point. With 0 steps the loop does not run, so
        // nothing is divided by zero and no drag event is sent, which makes the gesture a click.
        for (int i = 1; i <= steps; ++i) {
            const QPoint p = from + (to - from) * i / steps;
            on.gestures().Event_MouseDrag(p.x(), p.y(), keys);
        }
        on.gestures().Event_MouseUp(to.x(), to.y(), keys);
    }
    // Drives the fixture's own board. The static overload takes the board as an argument, for a
    // document reopened on a second one.
    void drag(QPoint from, QPoint to, MouseKeys keys = {}, int steps = 4) { drag(board, from, to, keys, steps); }
    void click(QPoint at, MouseKeys keys = {}) { drag(at, at, keys, 0); }

    // A reference into the page's list, so writing through it changes the record directly, with no
    // undo step and no change mark.
    ItemRecord &item(qint64 n) { return board.page().pCItem[n]; }
    FigureRecord &figure(qint64 n) { return board.page().pDItem[n]; }
};

TEST_F(BoardMouseTest, APressHitsTheItemEdgesIncludedAndTheCardDrawnOnTopWins)
{
    // Card a covers 100 to 250 by 100 to 160, card b 120 to 270 by 120 to 180. So (250, 130) lies
    // on the right edge of a but also in b, which wins, while (250, 119) is just above b and hits
    // a by its edge.
    const qint64 a = addCard(QStringLiteral("a"), 100, 100); // 150 x 60
    const qint64 b = addCard(QStringLiteral("b"), 120, 120);
    struct Case {
        QPoint at;
        qint64 result, current;
    } cases[] = {
        {{100, 100}, 1, a}, {{250, 130}, 1, b}, {{250, 119}, 1, a}, {{99, 100}, 0, 0}, {{130, 130}, 1, b},
    };
    for (const Case &c : cases) {
        // The result is 1 when a card was hit and 0 when none was; with Shift below it becomes 2
        // for two selected cards. A miss also sets pCsel back to 0.
        EXPECT_EQ(board.gestures().ItemNoGet(c.at.x(), c.at.y(), {}), c.result) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(board.state().pCsel, c.current);
    }
    // A locked card is painted beneath every unlocked one, whatever its number.
    item(b).locked = true;
    // Both cards lie under (130, 130). While b is locked, a counts as the upper one, though its
    // number is lower.
    EXPECT_EQ(board.gestures().ItemNoGet(130, 130, {}), 1);
    EXPECT_EQ(board.state().pCsel, a);
    EXPECT_FALSE(item(b).selected.value_or(false));
    EXPECT_EQ(board.gestures().ItemNoGet(260, 170, {}), 0) << "a locked card alone is not hit";
    // Command reaches the locked card only where nothing unlocked covers it.
    EXPECT_EQ(board.gestures().ItemNoGet(130, 130, MouseKeys{.command = true}), 1);
    // Command still gives the unlocked card on top, and the locked one beneath it keeps its lock.
    EXPECT_EQ(board.state().pCsel, a);
    EXPECT_TRUE(item(b).locked.value_or(false));
    // Here b lies alone, so Command reaches it and takes its lock off. That is why the press with
    // Shift below can hit b without Command.
    EXPECT_EQ(board.gestures().ItemNoGet(260, 170, MouseKeys{.command = true}), 1);
    EXPECT_EQ(board.state().pCsel, b);
    // Shift adds to the selection.
    board.gestures().ItemNoGet(105, 105, {});
    EXPECT_EQ(board.gestures().ItemNoGet(260, 175, MouseKeys{.shift = true}), 2);
}

// A click writes only the records whose selection it changes, a drag of a card only that card:
// what reads the lists' changes (the saved preview, the board's faces) would otherwise take
// either for a change of every object.
TEST_F(BoardMouseTest, AClickNotesOnlyTheObjectsWhoseSelectionItChanges)
{
    // Two hundred cards and as many lines that no gesture below touches. If one of them is written
    // all the same, its number turns up in the changes.
    for (int i = 0; i < 200; ++i) {
        addCard(QStringLiteral("札"), 20 * i, 600);
        addFigure(QStringLiteral("line"), 20 * i, 800, 20 * i + 10, 810);
    }
    const qint64 before = addCard(QStringLiteral("選んであった"), 400, 100);
    // The card and the line start out selected, so the first click has to write both of them to
    // clear their flags.
    item(before).selected = true;
    const qint64 hit = addCard(QStringLiteral("押す"), 100, 100);
    const qint64 line = addFigure(QStringLiteral("line"), 700, 100, 800, 200, true);
    // The cases build on each other: the first click leaves just the pressed card selected, the
    // second gesture drags it, and the third clears its selection by a click on empty board.
    const struct {
        const char *what;
        QPoint at, to;
        std::vector<qint64> items, figures;
    } cases[] = {
        {"a card", {110, 110}, {110, 110}, {before, hit}, {line}},
        {"the card dragged", {110, 110}, {140, 130}, {hit}, {}},
        {"the free board", {1000, 400}, {1000, 400}, {hit}, {}},
    };
    for (const auto &c : cases) {
        // Marked right before the gesture, so that the changes made by the setup and by earlier
        // cases do not count.
        const RecordChanges::Mark items = board.page().pCItem.changes().mark();
        const RecordChanges::Mark figures = board.page().pDItem.changes().mark();
        drag(c.at, c.to, {}, c.at == c.to ? 0 : 4);
        std::vector<qint64> changed;
        ASSERT_TRUE(board.page().pCItem.changes().changedSince(items, changed)) << c.what;
        // The changes may come in any order and name a record more than once, as when a drag
        // writes the same card again, so they are sorted and made unique before the comparison.
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        EXPECT_EQ(changed, c.items) << c.what;
        // The vector still holds the card numbers at this point, so the call has to replace its
        // contents and not append to them.
        ASSERT_TRUE(board.page().pDItem.changes().changedSince(figures, changed)) << c.what;
        EXPECT_EQ(changed, c.figures) << c.what;
    }
}

TEST_F(BoardMouseTest, OverlappingFiguresAndTheHoverTakeTheOneDrawnOnTop)
{
    // The two lines have the same end points, so nothing but their order can decide between them.
    const qint64 first = addFigure(QStringLiteral("line"), 10, 10, 200, 200);
    const qint64 second = addFigure(QStringLiteral("line"), 10, 10, 200, 200);
    board.gestures().FigureNoGet(100, 100, {});
    EXPECT_EQ(board.state().pDsel, second);
    EXPECT_FALSE(figure(first).selected.value_or(false));

    // Both cards selected: the hover prepares the move of the upper one.
    const qint64 a = addCard(QStringLiteral("a"), 300, 100);
    const qint64 b = addCard(QStringLiteral("b"), 310, 110);
    // Setting the records' flags is enough for the hover; pCmode is not set here.
    item(a).selected = true;
    item(b).selected = true;
    board.gestures().Event_MouseMove(330, 130);
    EXPECT_EQ(board.gestures().state().drag.pCdrg, b);
    item(b).locked = true;
    board.gestures().Event_MouseMove(330, 130);
    EXPECT_EQ(board.gestures().state().drag.pCdrg, a) << "a locked card lies beneath";
}

TEST_F(BoardMouseTest, CommandUnlocksTheHitCardAsOneStepAndRecordsNothingForAnUnlockedOne)
{
    const qint64 a = addCard(QStringLiteral("a"), 100, 100);
    const MouseKeys command{.command = true};
    // The card is hit and selected like any other, but with no lock to take off nothing goes into
    // the journal.
    EXPECT_EQ(board.gestures().ItemNoGet(110, 110, command), 1);
    EXPECT_EQ(board.page().pUndoPos, 0) << "no empty lock step";
    EXPECT_FALSE(board.pChanged());

    // Set directly on the record, past the journal, so the one step counted below is that of the
    // unlocking.
    item(a).locked = true;
    EXPECT_EQ(board.gestures().ItemNoGet(110, 110, command), 1);
    EXPECT_EQ(board.page().pUndoPos, 1);
    // The fallback is the opposite of what is expected, so a flag that was never set fails as
    // well. Other checks here choose theirs in the same way.
    EXPECT_FALSE(item(a).locked.value_or(true));
    EXPECT_TRUE(board.pChanged());
    // true undoes and false does the step again.
    board.undoRedo(true);
    EXPECT_TRUE(item(a).locked.value_or(false));
}

TEST_F(BoardMouseTest, RectanglesAnswerOnTheirOutlineBandAndLinesOnTheirWholeBox)
{
    // The left side of the rectangle at x 10 still answers at 14 and no longer at 15, the right
    // side at 110 answers at 106 and not at 105. The line is 2 wide, from 200 to 202, and answers
    // from 198 to 204, so a nearly upright line can still be hit.
    const qint64 rect = addFigure(QStringLiteral("rect"), 10, 10, 110, 60);
    const qint64 line = addFigure(QStringLiteral("line"), 200, 50, 202, 300);
    struct Case {
        QPoint at;
        qint64 hit;
    } cases[] = {
        {{14, 30}, rect},  {{106, 30}, rect}, {{50, 14}, rect},   {{50, 56}, rect}, {{15, 30}, 0},
        {{105, 30}, 0},    {{50, 35}, 0},     {{198, 200}, line}, {{204, 200}, line}, {{197, 200}, 0},
        {{205, 200}, 0},
    };
    for (const Case &c : cases) {
        board.gestures().FigureNoGet(c.at.x(), c.at.y(), {});
        // A miss sets pDsel back to 0, so no case depends on the one before it.
        EXPECT_EQ(board.state().pDsel, c.hit) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(BoardMouseTest, FigureHandlesReachFromEachEndTowardsTheOther)
{
    FigureRecord f;
    f.kind = QStringLiteral("line");
    // The first end point is the lower right one. The box comes out sorted all the same, while
    // handle 1 stays with the first end: it reaches 10 from (50, 30) back to (40, 20), towards the
    // other end.
    f.x1 = 50, f.y1 = 30, f.x2 = 10, f.y2 = 10;
    const auto h = FigureGetHandle(f);
    ASSERT_TRUE(h);
    EXPECT_EQ((std::array<qint64, 4>{h->left, h->top, h->width, h->height}), (std::array<qint64, 4>{10, 10, 40, 20}));
    EXPECT_EQ(h->handle1, (std::array<qint64, 4>{40, 20, 50, 30}));
    EXPECT_EQ(h->handle2, (std::array<qint64, 4>{10, 10, 20, 20}));
    // An upright line has no width of its own and gets 4. With both ends at the same x the first
    // handle reaches to the left, from 20 to 10.
    f.x1 = 20, f.y1 = 10, f.x2 = 20, f.y2 = 100;
    EXPECT_EQ(FigureGetHandle(f)->width, 4);
    EXPECT_EQ(FigureGetHandle(f)->handle1, (std::array<qint64, 4>{10, 10, 20, 20}));
    f.kind = QStringLiteral("del");
    // A deleted slot gives an empty result, so callers have to test it before they read a handle.
    EXPECT_FALSE(FigureGetHandle(f));
}

TEST_F(BoardMouseTest, HoverPreparesAMoveOnTheBodyAndAResizeInTheCorner)
{
    const qint64 a = addCard(AttributedString(QStringLiteral("a")), 100, 100, 80, 40);
    item(a).selected = true;
    const qint64 r = addFigure(QStringLiteral("rect"), 300, 0, 400, 60, true);
    // The card ends at (180, 140). (175, 135) lies in its corner handle and prepares a resize,
    // kind 2, while x 170 is still body and prepares a move, kind 1. For the figure 1 is a move, 2
    // a drag of the first end and 3 of the second. At (100, 120) the pointer is on the card's left
    // edge: a press hits there, but the hover prepares nothing.
    struct Case {
        QPoint at;
        qint64 ckind, dkind;
        PointerShape shape;
    } cases[] = {
        {{175, 135}, 2, 0, PointerShape::AllDirections},
        {{170, 135}, 1, 0, PointerShape::OpenHand},
        {{100, 120}, 0, 0, PointerShape::Arrow},
        {{305, 5}, 0, 2, PointerShape::AllDirections},
        {{395, 55}, 0, 3, PointerShape::AllDirections},
        {{302, 30}, 0, 1, PointerShape::OpenHand},
        {{350, 30}, 0, 0, PointerShape::Arrow}, // the inside of a rectangle
    };
    for (const Case &c : cases) {
        board.gestures().Event_MouseMove(c.at.x(), c.at.y());
        EXPECT_EQ(board.gestures().state().pCkind, c.ckind) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(board.gestures().state().drag.pDkind, c.dkind) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(view.shape, c.shape) << c.at.x() << "," << c.at.y();
        // The number of the figure to drag is back at 0 as soon as the pointer is on none.
        EXPECT_EQ(board.gestures().state().drag.pDdrg, c.dkind ? r : 0);
    }
    // Scrolled, the hover works on document points.
    view.scroll = {50, 50};
    // (125, 85) plus the scroll of 50 is (175, 135), the card's corner from the first case.
    board.gestures().Event_MouseMove(125, 85);
    EXPECT_EQ(board.gestures().state().pCkind, 2);
}

TEST_F(BoardMouseTest, ADragOfASelectedCardIsOneMoveStepThatUndoPutsBack)
{
    const qint64 a = addCard(QStringLiteral("a"), 100, 100);
    const qint64 b = addCard(QStringLiteral("b"), 400, 300);
    click({110, 110}); // selects; the first press never drags
    EXPECT_EQ(item(a).x, 100);
    EXPECT_EQ(board.page().pUndoPos, 0);

    drag({110, 110}, {310, 130});
    // The pointer moved by (200, 20), and the card moves by the same amount from (100, 100).
    EXPECT_EQ(item(a).x, 300);
    EXPECT_EQ(item(a).y, 120);
    EXPECT_EQ(item(b).x, 400);
    EXPECT_EQ(board.page().pUndoPos, 1);
    EXPECT_TRUE(board.pChanged());
    EXPECT_EQ(view.paints.last(), 1);

    // A click without motion on the moved card commits nothing, not the last outline again.
    click({310, 130});
    EXPECT_EQ(item(a).x, 300);
    EXPECT_EQ(board.page().pUndoPos, 1);

    board.undoRedo(true);
    // Both coordinates come back with one undo, so the four drag events before the release
    // recorded no steps of their own.
    EXPECT_EQ(item(a).x, 100);
    EXPECT_EQ(item(a).y, 100);
    board.undoRedo(false);
    EXPECT_EQ(item(a).x, 300);
}

// A document opens with the selection it was saved with: the first press on a selected object
// drags it, as the hover's open hand promises.
TEST_F(BoardMouseTest, TheSelectionADocumentOpensWithDragsAtTheFirstPress)
{
    const qint64 a = addCard(QStringLiteral("a"), 100, 100);
    const qint64 f = addFigure(QStringLiteral("line"), 400, 100, 450, 150);
    struct Case {
        const char *what;
        QPoint select, from, to;
        qint64 cardX, figureX1;
    } cases[] = {
        {"card", {110, 110}, {120, 120}, {170, 140}, 150, 400},
        {"line", {425, 125}, {430, 130}, {480, 150}, 100, 450},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        click(c.select);
        const QString path = dir.filePath(QString::fromLatin1(c.what) + QStringLiteral(".pnlds"));
        // The answer is queued before the command asks for a file name, since the command runs
        // straight through.
        chooserAnswers.push_back(path);
        board.ActionMenuBoard("FileSaveAs");
        ASSERT_TRUE(QFileInfo::exists(path));

        Board reopened(view);
        // The path has to be set before InitApp(), which opens the document it names.
        reopened.setOpening({.path = path});
        ASSERT_TRUE(reopened.InitApp());
        // The drag goes to the reopened board, so the original keeps its positions and the second
        // case starts from the same places.
        drag(reopened, c.from, c.to);
        EXPECT_EQ(reopened.page().pCItem[a].x.value_or(0), c.cardX);
        EXPECT_EQ(reopened.page().pDItem[f].x1.value_or(0), c.figureX1);
        // Opening the document left no step, so the one counted is the drag. Had the first press
        // done no more than select, there would be none.
        EXPECT_EQ(reopened.page().pUndoPos, 1);
        // A cardX other than 100 marks the card's case. In the line's case the click on the line
        // took the selection off the card before the document was saved.
        EXPECT_TRUE(reopened.page().pCItem[a].selected.value_or(false) == (c.cardX != 100));
    }
}

TEST_F(BoardMouseTest, AMultipleSelectionMovesTogetherItemsBeforeFigures)
{
    const qint64 a = addCard(QStringLiteral("a"), 100, 100);
    const qint64 b = addCard(QStringLiteral("b"), 100, 300);
    const qint64 f = addFigure(QStringLiteral("line"), 400, 100, 450, 150, true);
    item(a).selected = true;
    item(b).selected = true;
    // The records' flags were set by hand, so the modes are brought in line with them: 2 for
    // several cards, 1 for a single figure.
    board.state().pCmode = 2;
    board.state().pDmode = 1;
    // Pressed on card a alone, but the whole selection moves by (50, -20). Unlike the grid
    // command, which records cards and figures apart, the move is one step for both kinds.
    drag({110, 110}, {160, 90});
    EXPECT_EQ(board.page().pUndoPos, 1);
    EXPECT_EQ(std::make_pair(*item(a).x, *item(a).y), std::make_pair(150LL, 80LL));
    EXPECT_EQ(std::make_pair(*item(b).x, *item(b).y), std::make_pair(150LL, 280LL));
    EXPECT_EQ(std::make_pair(*figure(f).x1, *figure(f).y2), std::make_pair(450LL, 130LL));
    EXPECT_TRUE(item(a).selected.value_or(false) && item(b).selected.value_or(false));
    // One undo has to put back the cards and the figure alike.
    board.undoRedo(true);
    EXPECT_EQ(item(b).y, 300);
    EXPECT_EQ(figure(f).x1, 400);
}

TEST_F(BoardMouseTest, AResizeStopsAtTheMinimumSizeAndKeepsTheCorner)
{
    const qint64 a = addCard(QStringLiteral("a"), 100, 100); // 150 x 60
    item(a).selected = true;
    board.state().pCmode = 1;
    // The card ends at (250, 160), so the press lands in its corner handle. The move of (-245,
    // -155) would make the size negative, so it is held at the minimum while the upper left corner
    // stays.
    drag({245, 155}, {0, 0});
    EXPECT_EQ(item(a).x, 100);
    EXPECT_EQ(item(a).w, 20);
    EXPECT_EQ(item(a).h, 20);
    board.undoRedo(true);
    EXPECT_EQ(item(a).w, 150);
    // After the undo the card is still selected and has its old size, so the same corner can be
    // gripped again: 150 + 50 gives 200 and 60 + 30 gives 90.
    drag({245, 155}, {295, 185});
    EXPECT_EQ(item(a).w, 200);
    EXPECT_EQ(item(a).h, 90);
}

TEST_F(BoardMouseTest, AFigureEndDragThatWouldCollapseItIsRefused)
{
    const qint64 f = addFigure(QStringLiteral("rect"), 100, 100, 200, 160, true);
    board.state().pDmode = 1;
    drag({195, 155}, {103, 102}); // end point 2 to 3 by 2 from end point 1
    // One caution for the whole gesture, not one for each drag event, and the figure keeps its old
    // end point without a step or a change mark.
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("図形の最小値以下にはリサイズできません。"));
    EXPECT_EQ(figure(f).x2, 200);
    EXPECT_EQ(board.page().pUndoPos, 0);
    EXPECT_FALSE(board.pChanged());

    // Wide enough in one direction is enough; the end point may cross the other one.
    drag({195, 155}, {35, 160});
    // The end point moves by as much as the pointer, (-160, 5), from (200, 160) to (40, 165). That
    // is left of the first end at x 100, and the two are not swapped.
    EXPECT_EQ(figure(f).x2, 40);
    EXPECT_EQ(figure(f).y2, 165);
    EXPECT_EQ(board.page().pUndoPos, 1);
}

TEST_F(BoardMouseTest, AutoScrollStopsAtTheSheetEdgeAndKeepsTheAnchorOverItsPoint)
{
    view.setBars(true, true, 12, 0);
    view.scroll = {8, 0};
    // The first two numbers are the anchor on the canvas, the last two the pointer. The anchor
    // plus the scroll names a point of the document and has to stay the same: 100 + 8, then 105 +
    // 3, then 108 + 0.
    std::array<qint64, 4> p{100, 50, 3, 50};
    EXPECT_TRUE(board.gestures().autoScroll().step(p, 3, 50));
    EXPECT_EQ(view.scroll.x(), 3);
    EXPECT_EQ(p, (std::array<qint64, 4>{105, 50, 3, 50})) << "the pointer stays where it is";
    EXPECT_TRUE(board.gestures().autoScroll().step(p, 3, 50));
    EXPECT_EQ(view.scroll.x(), 0);
    EXPECT_EQ(p[0], 108) << "the anchor moves by the step taken, not by 5";
    // The scroll is at 0, so nothing is left to take; false is what ends the scrolling.
    EXPECT_FALSE(board.gestures().autoScroll().step(p, 3, 50));
    // At the right edge up to the bar's maximum; exactly on the margin takes no step.
    EXPECT_FALSE(board.gestures().autoScroll().step(p, 463 - 10, 50));
    EXPECT_TRUE(board.gestures().autoScroll().step(p, 463 - 9, 50));
    // From 0 the steps go to 5, 10 and then 12, the last one cut short by the maximum. That is why
    // the fourth call answers false.
    EXPECT_TRUE(board.gestures().autoScroll().step(p, 463 - 9, 50));
    EXPECT_TRUE(board.gestures().autoScroll().step(p, 463 - 9, 50));
    EXPECT_EQ(view.scroll.x(), 12);
    EXPECT_FALSE(board.gestures().autoScroll().step(p, 463 - 9, 50));
    // A disabled bar never moves.
    view.bars.v.enabled = false;
    // y 0 lies in the upper margin and x 200 in neither side margin, so the vertical bar is the
    // one asked.
    EXPECT_FALSE(board.gestures().autoScroll().step(p, 200, 0));
}

TEST_F(BoardMouseTest, AMoveHeldInTheMarginScrollsOnATimerAndCommitsWithTheScroll)
{
    const qint64 a = addCard(QStringLiteral("a"), 100, 100);
    item(a).selected = true;
    board.state().pCmode = 1;
    view.setBars(true, true, 100, 0);
    view.scroll = {20, 0};
    board.gestures().Event_MouseMove(130, 110);
    board.gestures().Event_MouseDown(130, 110, {});
    board.gestures().Event_MouseDrag(-40, 110, {}); // outside the canvas
    ASSERT_TRUE(board.gestures().autoScroll().running());
    // tick() is called by hand instead of waiting for the timer. The scroll of 20 is used up after
    // four steps of 5, and the limit of 10 keeps the loop from running on should the timer never
    // stop.
    for (int i = 0; i < 10 && board.gestures().autoScroll().running(); ++i)
        board.gestures().autoScroll().tick(); // until nothing is left to scroll: then the timer stops
    EXPECT_EQ(view.scroll.x(), 0);
    EXPECT_FALSE(board.gestures().autoScroll().running());
    board.gestures().Event_MouseUp(-40, 110, {});
    // The card followed the pointer by its move on the canvas plus the 20 scrolled.
    EXPECT_EQ(item(a).x, 100 - 170 - 20);
}

TEST_F(BoardMouseTest, JoiningTwoTextCardsIsOneStepThatUndoGivesBackWhole)
{
    const qint64 big = addCard(AttributedString(QStringLiteral("xyz")), 100, 100, 300, 200);
    const qint64 small = addCard(AttributedString(QStringLiteral("abc")), 500, 100, 100, 40);
    // A copy and not a reference, as the join rewrites this record and the undo is compared with
    // what it was.
    const ItemRecord bigBefore = item(big);
    item(small).selected = true;
    board.state().pCmode = 1;
    // The move of (-350, 50) puts the small card at 150 to 250 by 150 to 190, inside the big one's
    // 100 to 400 by 100 to 300 without touching an edge.
    drag({510, 110}, {160, 160}); // lands at (150, 150), strictly inside
    EXPECT_EQ(item(small).kind, QStringLiteral("del"));
    EXPECT_FALSE(item(small).selected.value_or(true));
    // The text of the card that takes the other comes first, with a line break between the two.
    // The text read through cardText() has to say the same as the plain one.
    EXPECT_EQ(item(big).item, QStringLiteral("xyz\nabc"));
    EXPECT_EQ(cardText(big).string(), QStringLiteral("xyz\nabc"));
    EXPECT_EQ(item(big).x, 100);
    EXPECT_EQ(item(big).w, 300);
    EXPECT_EQ(item(small).x, 500) << "a dropped card is not moved";
    EXPECT_EQ(board.page().pUndoPos, 1);
    // The chosen card is gone: nothing is chosen, before the undo and after it, which brings
    // the card back unselected; Cut and Copy stand disabled like Delete.
    EXPECT_EQ(board.state().pCmode, 0);

    board.undoRedo(true);
    // A joined card is not removed from the list but marked as deleted, so the undo can bring it
    // back under its old number.
    EXPECT_EQ(item(small).kind, QStringLiteral("text"));
    EXPECT_EQ(item(big).item, bigBefore.item);
    EXPECT_EQ(item(big).itemA, bigBefore.itemA);
    EXPECT_FALSE(item(small).selected.value_or(false));
    RecordingMenu menu;
    board.EnableMenuItemsBoard(menu);
    for (const char *name : {"EditCut", "EditCopy", "EditClear", "DocItemDel"})
        EXPECT_FALSE(menu.enabled.contains(QString::fromLatin1(name))) << name;
    board.undoRedo(false);
    EXPECT_EQ(item(big).item, QStringLiteral("xyz\nabc"));
    EXPECT_EQ(item(small).kind, QStringLiteral("del"));
}

TEST_F(BoardMouseTest, OtherDropsAndEdgeTouchesMoveNothingOrMoveNormally)
{
    const qint64 big = addCard(AttributedString(QStringLiteral("p")), 100, 100, 300, 200, 0, QStringLiteral("pict"));
    const qint64 small = addCard(AttributedString(QStringLiteral("abc")), 500, 100, 100, 40);
    item(small).selected = true;
    board.state().pCmode = 1;
    // The same drag as in the join test, so the kind of the card below is what makes the
    // difference. The drop is neither a join nor a move.
    drag({510, 110}, {160, 160}); // inside a picture card: nothing happens
    EXPECT_EQ(item(small).x, 500);
    EXPECT_EQ(item(big).kind, QStringLiteral("pict"));
    EXPECT_EQ(board.page().pUndoPos, 0);
    // The move of (-400, 50) puts the card's left edge at 100, right on that of the picture card.
    // Sharing an edge is not lying inside, so this is no drop.
    drag({510, 110}, {110, 160}); // left edge shared with the card below: an ordinary move
    EXPECT_EQ(item(small).x, 100);
    EXPECT_EQ(board.page().pUndoPos, 1);
}

// A second document open in its own tab: the child board a card is dropped into.
struct ChildBoard {
    // Has to stay above board, which is given this view when it is built.
    FakeBoardView view;
    Board board{view};
    explicit ChildBoard(const QString &file)
    {
        board.setOpening({.title = QStringLiteral("child")});
        // EXPECT and not ASSERT, since ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(board.InitApp());
        // The board opens as a new document and gets the file's path afterwards. So it counts as
        // the board of that file, though the file itself is empty.
        board.page().pDoc = file;
    }
};

class ChildDropTest : public BoardMouseTest
{
protected:
    void SetUp() override
    {
        BoardMouseTest::SetUp();
        childFile = dir.filePath(QStringLiteral("child.pinloft"));
        QFile f(childFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        child = std::make_unique<ChildBoard>(childFile);
        target = addCard(AttributedString(QStringLiteral("子")), 100, 100, 300, 200, 0, QStringLiteral("child"));
        // The card keeps the path in the form in which links are stored; the test below expects
        // the plain path when the view is asked for the board.
        item(target).path = linkStoredPath(childFile);
        card = addCard(AttributedString(QStringLiteral("abc")), 500, 100, 100, 40);
        item(card).selected = true;
        board.state().pCmode = 1;
    }
    // The new card and the target have to keep their places from SetUp(), as the press and the
    // release are fixed points.
    void dropIntoChild() { drag({510, 110}, {160, 160}); } // lands strictly inside the child card

    QTemporaryDir dir;
    QString childFile;
    std::unique_ptr<ChildBoard> child;
    qint64 target = 0, card = 0;
};

TEST_F(ChildDropTest, ACardDroppedOntoAChildCardMovesIntoItsBoardAndUndoesAsOneStep)
{
    // The settings belong to the whole process and not to this fixture, so the value is set here
    // and put back at the end of the test.
    gAppSettings().gPref[pref::ChildDropFront] = 0;
    // The board that the fake view hands out when it is asked to open the child's file.
    view.destBoard = &child->board;
    dropIntoChild();
    ASSERT_EQ(view.destPaths, QStringList{childFile});

    // Made on the child board at its first new-card place, with that board's own step.
    const Page &cp = child->board.page();
    // cp is a reference to the live page, so the checks further down see the second drop as well.
    ASSERT_EQ(cp.pCIcnt, 1);
    EXPECT_EQ(cp.pCItem[1].kind, QStringLiteral("text"));
    EXPECT_EQ(cp.pCItem[1].item, QStringLiteral("abc"));
    EXPECT_EQ(cp.pCItem[1].x, child->board.pref(docpref::NewItemX));
    EXPECT_EQ(cp.pCItem[1].y, child->board.pref(docpref::NewItemY));
    EXPECT_EQ(cp.pUndoPos, 1);
    EXPECT_TRUE(child->board.pChanged());
    // Gone from this board, unmoved, as one step; this board is in front again.
    EXPECT_EQ(item(card).kind, QStringLiteral("del"));
    EXPECT_FALSE(item(card).selected.value_or(true));
    EXPECT_EQ(item(card).x, 500);
    // The drop leaves a step in each of the two journals: the new card in the child's and the
    // deletion in this one. Each is undone on its own board.
    EXPECT_EQ(board.page().pUndoPos, 1);
    EXPECT_TRUE(board.pChanged());
    EXPECT_EQ(view.shownBoards, QList<const Board *>{&board});
    EXPECT_EQ(board.state().pCmode, 0) << "the chosen card has gone: nothing is chosen";

    board.undoRedo(true);
    EXPECT_EQ(item(card).kind, QStringLiteral("text"));
    EXPECT_EQ(item(card).x, 500);
    EXPECT_EQ(board.page().pUndoPos, 0);
    EXPECT_EQ(cp.pCIcnt, 1) << "the child keeps its copy; its own journal undoes it";
    board.undoRedo(false);
    EXPECT_EQ(item(card).kind, QStringLiteral("del"));

    // A second drop lands at the next step of the child's new-card places; with the setting
    // on, the child stays in front.
    gAppSettings().gPref[pref::ChildDropFront] = 1;
    // Put where the first card was, so that dropIntoChild() grips this one; the first is deleted
    // and is no longer hit.
    const qint64 other = addCard(AttributedString(QStringLiteral("def")), 500, 100, 100, 40);
    item(other).selected = true;
    board.state().pCmode = 1; // the first card left nothing chosen
    dropIntoChild();
    ASSERT_EQ(cp.pCIcnt, 2);
    EXPECT_EQ(cp.pCItem[2].item, QStringLiteral("def"));
    // The first card in the child has used up the first new-card place, so this one lies one step
    // further on.
    EXPECT_EQ(cp.pCItem[2].x, *cp.pCItem[1].x + child->board.pref(docpref::NewItemStepX));
    // The list is not cleared after the first drop, so still one entry means that this board was
    // not brought to the front again.
    EXPECT_EQ(view.shownBoards.size(), 1);
    gAppSettings().gPref[pref::ChildDropFront] = 0;
}

TEST_F(ChildDropTest, ACardStaysWhenTheChildBoardDoesNotTakeIt)
{
    ChildBoard stranger(dir.filePath(QStringLiteral("other.pinloft")));
    const QString badPicture = dir.filePath(QStringLiteral("bad.png"));
    QFile bad(badPicture);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    // Closed before the loop, so that the text is in the file when the last case tries to read it
    // as a picture.
    bad.close();
    struct Case {
        const char *name;
        Board *dest;
        bool pictureFile;
    } cases[] = {
        {"the child could not be opened", nullptr, false},
        {"the child names this board itself", &board, false},
        {"another document came to the front", &stranger.board, false},
        {"the child board cannot read the linked picture", &child->board, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pictureFile) {
            item(card).kind = QStringLiteral("pictFile");
            item(card).path = linkStoredPath(badPicture);
        }
        view.destBoard = c.dest;
        ui->cautions.clear();
        dropIntoChild();
        EXPECT_NE(item(card).kind, QStringLiteral("del"));
        EXPECT_EQ(item(card).x, 500);
        // Just the child card and the dropped one, as in SetUp(): nothing was added here, and the
        // empty journal shows that the failed drop left no step to undo.
        EXPECT_EQ(board.page().pCIcnt, 2);
        EXPECT_EQ(board.page().pUndoPos, 0);
        // This holds in the last case too, where the child is the right board but cannot read the
        // picture: a card that cannot be made leaves nothing behind there.
        EXPECT_EQ(child->board.page().pCIcnt, 0);
        EXPECT_EQ(stranger.board.page().pCIcnt, 0);
        if (c.pictureFile) {
            ASSERT_EQ(ui->cautions.size(), 1);
            EXPECT_EQ(ui->cautions[0].message, QStringLiteral("画像データが読めません。"));
        }
    }
}

TEST_F(BoardMouseTest, ADoubleClickOpensTheCardUnderThePointerAndIsNoDrag)
{
    const qint64 a = addCard(QStringLiteral("a"), 100, 100);
    const qint64 b = addCard(QStringLiteral("b"), 400, 100);
    item(a).selected = true;
    board.state().pCsel = a;
    board.state().pCmode = 1;
    board.gestures().Event_MouseMove(110, 110); // the hover prepares a move of a
    // The second move has to replace the prepared move of a, or the press on b would start from
    // the wrong card.
    board.gestures().Event_MouseMove(410, 110);
    board.gestures().Event_MouseDown(410, 110, {});
    board.gestures().Event_MouseUp(410, 110, {});
    // The order of a real double click: press, release, the double click itself, then the second
    // release with no press of its own before it.
    board.gestures().CanvasBack_DoubleClick(410, 110);
    EXPECT_TRUE(board.editor().state().pEdit);
    EXPECT_EQ(board.editor().state().pIno, b);
    // Comes after the double click with no new press, so it must not move b, however far the
    // pointer goes.
    board.gestures().Event_MouseDrag(300, 300, {});
    board.gestures().Event_MouseUp(300, 300, {});
    EXPECT_EQ(item(b).x, 400);
    EXPECT_TRUE(board.editor().state().pEdit) << "the double click's release leaves the editor open";
}

TEST_F(BoardMouseTest, ABandSelectsWhatLiesInsideAndAControlClickOnEmptySpaceMakesACard)
{
    const qint64 a = addCard(QStringLiteral("a"), 100, 100);
    addCard(QStringLiteral("b"), 400, 100);
    // Card a spans 100 to 250 by 100 to 160 and lies inside the band; b starts at x 400 and stays
    // out.
    drag({50, 50}, {300, 200});
    EXPECT_TRUE(item(a).selected.value_or(false));
    EXPECT_EQ(board.state().pCmode, 1);
    EXPECT_EQ(board.state().pCsel, a);
    click({20, 400}); // an empty click clears the selection
    EXPECT_FALSE(item(a).selected.value_or(true));

    view.scroll = {30, 40};
    // Made at (20 + 30, 400 + 40). Adding the scroll a second time would give (80, 480).
    click({20, 400}, MouseKeys{.command = true});
    ASSERT_EQ(board.page().pCIcnt, 3);
    EXPECT_EQ(item(3).x, 50) << "canvas point plus the scroll, once";
    EXPECT_EQ(item(3).y, 440);
    EXPECT_TRUE(board.editor().state().pEdit);
}

TEST_F(BoardMouseTest, TabSteppingGoesRoundTheUnlockedLiveItemsAndKeepsFigures)
{
    // The cards are 150 wide and 160 apart, so none covers another.
    for (int i = 0; i < 5; ++i)
        addCard(QString::number(i), 10 + i * 160, 10);
    item(3).locked = true;
    item(5).kind = QStringLiteral("del");
    QList<qint64> reached;
    for (int i = 0; i < 5; ++i) {
        board.gestures().ItemSelectToggle();
        reached << board.state().pCsel;
    }
    // With nothing selected the stepping starts at the first card. The locked 3 and the deleted 5
    // are passed over, and after 4 it goes round to 1.
    EXPECT_EQ(reached, (QList<qint64>{1, 2, 4, 1, 2}));
    const qint64 f1 = addFigure(QStringLiteral("line"), 0, 0, 50, 50, true);
    addFigure(QStringLiteral("line"), 0, 0, 50, 50, true);
    board.state().pDmode = 2;
    board.gestures().ItemSelectToggle();
    EXPECT_EQ(board.state().pDmode, 2);
    // From two selected figures the stepping goes to the first and leaves it as the only one, so
    // the second loses its flag.
    board.gestures().FigureSelectToggle();
    EXPECT_EQ(board.state().pDsel, f1);
    EXPECT_EQ(board.state().pDmode, 1);
    EXPECT_FALSE(figure(2).selected.value_or(true));
}

TEST_F(BoardMouseTest, TheWheelMovesTheEnabledBarsNineStepsAUnitUnlessTheSettingSaysNo)
{
    // The horizontal bar is off, so its 2 units are ignored; the vertical 3 units of 9 points give
    // 27.
    view.setBars(false, true, 500, 500);
    EXPECT_FALSE(board.gestures().Event_MouseWheel(2, 3));
    EXPECT_EQ(view.scroll, QPoint(0, 27));
    gAppSettings().gPref[pref::WheelOnScrollBarOnly] = 1;
    board.gestures().Event_MouseWheel(0, 3);
    EXPECT_EQ(view.scroll, QPoint(0, 27));
    // Put back because the settings are shared by the whole process, and later tests would find
    // the wheel turned off.
    gAppSettings().gPref[pref::WheelOnScrollBarOnly] = 0;
}

} // namespace
