// The selection on the board widget, driven by the mouse and keys: a rubber band around five of
// ten cards, the five moving together and back with undo, select all and delete and undo,
// aligning to the grid, and the selection marks on the canvas.
#include "panefixture.h"

#include "board/gestures/selectionmove.h"
#include "board/widgets/boardcanvas.h"
#include "board/widgets/containerboard.h"
#include "common/docprefs.h"
#include "document/undo/undojournal.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QTest>

using namespace pinloft;
using namespace pinloft::test;

namespace {

class SelectionPaneTest : public BoardPaneTest
{
protected:
    void SetUp() override
    {
        BoardPaneTest::SetUp();
        if (HasFatalFailure())
            return;
        // Ten cards in two rows of five: the top row at y 40, the bottom row at y 200.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 5; ++col)
                cards << card(30 + col * 110, 40 + row * 160, 80, 50);
        showPane();
    }
    qint64 card(qint64 x, qint64 y, qint64 w, qint64 h)
    {
        const qint64 n = textCard(QStringLiteral("札"), x, y, w, h);
        item(n).uflg = 0;
        item(n).selected = false;
        item(n).locked = false;
        return n;
    }
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            const QPoint p = from + (to - from) * i / steps;
            QMouseEvent move(QEvent::MouseMove, p, canvas()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(canvas(), &move);
        }
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    }
    QList<qint64> selectedCards()
    {
        QList<qint64> out;
        for (qint64 n : cards)
            if (pane.board().page().pCItem[n].selected.value_or(false))
                out << n;
        return out;
    }
    qint64 x(qint64 n) { return pane.board().page().pCItem[n].x.value_or(0); }
    bool live(qint64 n) { return pane.board().page().pCItem[n].kind != QStringLiteral("del"); }

    QList<qint64> cards;
};

TEST_F(SelectionPaneTest, BandSelectsFiveCardsThatMoveTogetherAndUndo)
{
    drag(QPoint(10, 20), QPoint(600, 110));
    EXPECT_EQ(selectedCards(), cards.mid(0, 5));
    Board &b = pane.board();
    EXPECT_EQ(b.state().pCmode, 2);

    // The commit of a drag of the first card 40 to the right, as the release of that drag makes it.
    BoardDragState dragged;
    dragged.pCdrg = cards[0];
    dragged.pRSx = x(cards[0]) + 40;
    dragged.pRSy = 40;
    qint64 left = 0, top = 0, right = 0, bottom = 0;
    UndoStep step;
    ItemDoneSelect(b.page(), b.gestures().state().shift, true, dragged, step, left, top, right, bottom);
    FigureDoneSelect(b.page(), b.gestures().state().shift, false, dragged, step, left, top, right, bottom);
    b.sheet().RemakePageSize(left, top, right, bottom, step);
    ASSERT_TRUE(UndoPut(b.page(), step));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(x(cards[i]), 30 + i * 110 + 40);
    EXPECT_EQ(x(cards[5]), 30) << "the bottom row stays";

    b.run(QStringLiteral("EditUndo"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(x(cards[i]), 30 + i * 110);
}

TEST_F(SelectionPaneTest, SelectAllDeleteAndUndo)
{
    Board &b = pane.board();
    b.run(QStringLiteral("DocSelectObj"));
    EXPECT_EQ(selectedCards().size(), 10);
    b.gestures().ActionKeyDownBoard(QStringLiteral("\x08"), {});
    for (qint64 n : cards)
        EXPECT_FALSE(live(n));
    EXPECT_EQ(b.page().pUndoPos, 1) << "one step for the whole selection";
    b.run(QStringLiteral("EditUndo"));
    for (qint64 n : cards)
        EXPECT_TRUE(live(n));
    b.run(QStringLiteral("EditRedo"));
    EXPECT_FALSE(live(cards[9]));
}

TEST_F(SelectionPaneTest, BackSpaceAndDeleteBothDeleteTheSelection)
{
    Board &b = pane.board();
    const struct {
        const char *key;
        KeyModifiers modifiers;
    } cases[] = {{"\x08", {}}, {"\x7f", {}}, {"\x7f", {true}}};
    for (const auto &c : cases) {
        b.run(QStringLiteral("DocSelectObj"));
        b.gestures().ActionKeyDownBoard(QString::fromLatin1(c.key), c.modifiers);
        for (qint64 n : cards)
            EXPECT_FALSE(live(n)) << int(c.key[0]);
        b.run(QStringLiteral("EditUndo"));
        for (qint64 n : cards)
            EXPECT_TRUE(live(n));
    }
    // One card: that card alone.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(700, 500));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(70, 65));
    ASSERT_EQ(b.state().pCmode, 1);
    b.gestures().ActionKeyDownBoard(QStringLiteral("\x7f"), {});
    EXPECT_FALSE(live(cards[0]));
    EXPECT_TRUE(live(cards[1]));
}

TEST_F(SelectionPaneTest, AlignTheBandSelectionToTheGrid)
{
    Board &b = pane.board();
    b.page().pPref[docpref::GridPitchX] = 20;
    b.page().pPref[docpref::GridPitchY] = 20;
    b.page().pPref[docpref::GridUse] = 2;
    drag(QPoint(10, 150), QPoint(600, 280));
    ASSERT_EQ(selectedCards(), cards.mid(5, 5));
    b.run(QStringLiteral("DocSetGridAll"));
    for (int i = 5; i < 10; ++i) {
        EXPECT_EQ(x(cards[i]) % 20, 0);
        EXPECT_EQ(b.page().pCItem[cards[i]].y, 200);
    }
    EXPECT_EQ(x(cards[5]), 40);
    EXPECT_EQ(x(cards[0]), 30) << "the top row was not selected";
}

TEST_F(SelectionPaneTest, SelectedCardsShowTheirMarks)
{
    pane.board().run(QStringLiteral("DocSelectItem"));
    QApplication::processEvents();
    const QImage shot = canvas()->grab().toImage();
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    // The handle: 10 x 10 inside the first card's bottom right corner (110, 90).
    EXPECT_EQ(shot.pixelColor(105, 85), highlight);
    // The frame 2 pixels outside its left edge.
    EXPECT_EQ(shot.pixelColor(28, 60), highlight);
    // No mark far from any card.
    EXPECT_NE(shot.pixelColor(20, 150), highlight);
}

} // namespace
