// Mouse gestures on the real board pane, as QTest delivers them: a card dragged with the mouse
// moves as one undo step, a resize stops at the minimum, a click changes nothing, and a move
// held outside the view scrolls to the sheet's edge and no further.
#include "panefixture.h"

#include "board/widgets/boardcanvas.h"
#include "board/widgets/containerboard.h"
#include "common/docprefs.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

using namespace pinloft;
using namespace pinloft::test;

namespace {

class MousePaneTest : public BoardPaneTest
{
protected:
    void SetUp() override
    {
        BoardPaneTest::SetUp();
        if (HasFatalFailure())
            return;
        Board &b = pane.board();
        b.page().pPref[docpref::MinObjectWidth] = 20;
        b.page().pPref[docpref::MinObjectHeight] = 20;
        showPane();
    }
    qint64 card(qint64 x, qint64 y, qint64 w = 160, qint64 h = 60)
    {
        const qint64 n = textCard(QStringLiteral("card"), x, y, w, h);
        item(n).item = QStringLiteral("card");
        pane.requestPaint(1);
        return n;
    }

    // Press, move in steps, release, as a hand on the mouse does.
    void drag(QPoint from, QPoint to, int steps = 5)
    {
        QTest::mouseMove(canvas(), from);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(canvas(), from + (to - from) * i / steps);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    }
};

TEST_F(MousePaneTest, ACardDraggedByHandMovesAsOneStepAndUndoPutsItBack)
{
    const qint64 a = card(40, 30);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(60, 50)); // select
    const qint64 before = pane.board().page().pUndoPos;
    drag({60, 50}, {260, 60});
    EXPECT_EQ(item(a).x, 240);
    EXPECT_EQ(item(a).y, 40);
    EXPECT_EQ(pane.board().page().pUndoPos, before + 1);
    EXPECT_EQ(canvas()->cursor().shape(), Qt::OpenHandCursor);

    // A click on it afterwards changes nothing.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(260, 60));
    EXPECT_EQ(item(a).x, 240);
    EXPECT_EQ(pane.board().page().pUndoPos, before + 1);

    pane.board().undoRedo(true);
    EXPECT_EQ(item(a).x, 40);
}

TEST_F(MousePaneTest, TheOutlineIsPaintedWhileTheCardIsDragged)
{
    card(40, 30);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(60, 50));
    QTest::mouseMove(canvas(), QPoint(60, 50));
    QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(60, 50));
    QTest::mouseMove(canvas(), QPoint(100, 150));
    QTest::mouseMove(canvas(), QPoint(160, 250));
    EXPECT_EQ(pane.canvas()->state.pDrawKind, QStringLiteral("ItemMove"));
    QImage shot(canvas()->size(), QImage::Format_ARGB32);
    canvas()->render(&shot);
    // The outline's top-left corner lies where the card would go: (140, 230).
    bool outlined = false;
    for (int x = 139; x <= 141; ++x)
        outlined = outlined || QColor(shot.pixel(x, 260)).lightness() < 60;
    EXPECT_TRUE(outlined);
    EXPECT_TRUE(pane.canvas()->state.pDrawKind.isEmpty()) << "served once";
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(160, 250));
    EXPECT_EQ(item(1).x, 140);
}

// A frame of the drag is the board as last drawn with the outline over it: the board is not
// drawn again for it (here a change that asked for no paint shows only once the drop draws).
TEST_F(MousePaneTest, DragFramesShowTheBoardAsDrawnWithTheOutline)
{
    card(40, 30);
    const qint64 other = card(400, 300);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(60, 50));
    QTest::mouseMove(canvas(), QPoint(60, 50));
    QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(60, 50));
    QTest::mouseMove(canvas(), QPoint(100, 150));
    QImage shot(canvas()->size(), QImage::Format_ARGB32);
    canvas()->render(&shot);
    const QPoint inOther(420, 340);
    const QRgb before = shot.pixel(inOther);
    item(other).bkclr = 0x0000FF; // red, in the board's colour order

    QTest::mouseMove(canvas(), QPoint(160, 250));
    canvas()->render(&shot);
    EXPECT_EQ(shot.pixel(inOther), before);
    bool outlined = false;
    for (int x = 139; x <= 141; ++x)
        outlined = outlined || QColor(shot.pixel(x, 260)).lightness() < 60;
    EXPECT_TRUE(outlined);

    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(160, 250));
    canvas()->render(&shot);
    EXPECT_NE(shot.pixel(inOther), before) << "the drop draws the board afresh";
}

TEST_F(MousePaneTest, AResizeByTheCornerStopsAtTheMinimum)
{
    const qint64 a = card(40, 30);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(60, 50));
    drag({195, 85}, {1, 1}); // (0, 0) would mean the widget's centre to QTest
    EXPECT_EQ(item(a).w, 20);
    EXPECT_EQ(item(a).h, 20);
    EXPECT_EQ(item(a).x, 40);
}

TEST_F(MousePaneTest, AMoveHeldOutsideTheViewScrollsToTheSheetEdgeAndStops)
{
    QScrollBar *bar = pane.canvas()->ScrollBarV();
    ASSERT_TRUE(bar->isEnabled());
    ASSERT_GT(bar->maximum(), 0);
    const qint64 a = card(40, 30);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(60, 50));
    QTest::mouseMove(canvas(), QPoint(60, 50));
    QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(60, 50));
    const int below = canvas()->height() + 30;
    QTest::mouseMove(canvas(), QPoint(60, below));
    // The pointer rests there: the timer goes on without further events.
    for (int i = 0; i < 400 && bar->value() < bar->maximum(); ++i)
        QTest::qWait(5);
    EXPECT_EQ(bar->value(), bar->maximum());
    // At the edge the next tick finds nothing to scroll and stops the timer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane.board().gestures().autoScroll().running(); }));
    EXPECT_EQ(bar->value(), bar->maximum()) << "never past the edge";
    EXPECT_EQ(pane.board().view().scrollPosition().y(), bar->maximum());
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(60, below));
    EXPECT_EQ(item(a).y, 30 + below - 50 + bar->maximum());
    pane.board().undoRedo(true);
    EXPECT_EQ(item(a).y, 30);
}

} // namespace
