/*
 * Turns the state of a drag on the board into the outline shown for it, and checks the numbers.
 * The tests fill a BoardDragState, name the request in pDrawKind and pass it to feedbackOutline
 * with the fixture's document, which answers with an outline or nothing. Where the request is
 * checked, an outline clears it and an empty answer leaves it for the next call. The last test
 * paints outlines and the separator bar and reads single pixels.
 */
#include "document/draw/drawfeedback.h"

#include "drawfixture.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

TEST(DrawFeedbackTest, FigureBeingDrawn)
{
    DrawFixture f;
    BoardDragState s;
    // The corners are start (200, 150) and pointer (120, 100). Lines keep both points as they are;
    // rectangles and ovals get start and signed size, 120 - 200 = -80 and 100 - 150 = -50.
    s.pCodDD = {200, 150, 120, 100};
    struct Case {
        qint64 mode;
        Outline expected;
    } cases[] = {
        {1, {Outline::Line, 200, 150, 120, 100}}, {2, {Outline::Line, 200, 150, 120, 100}},
        {3, {Outline::Line, 200, 150, 120, 100}}, {4, {Outline::Rect, 200, 150, -80, -50}},
        {5, {Outline::Oval, 200, 150, -80, -50}},
    };
    // Each round must name the request again, because the call before it has emptied pDrawKind.
    for (const Case &c : cases) {
        s.pDrawKind = QStringLiteral("DrawTempLine");
        s.pDrawMode = c.mode;
        EXPECT_EQ(feedbackOutline(s, f.view()), c.expected) << c.mode;
        EXPECT_TRUE(s.pDrawKind.isEmpty());
    }
}

TEST(DrawFeedbackTest, RubberBandWaitsForThePointer)
{
    DrawFixture f;
    BoardDragState s;
    s.pDrawKind = QStringLiteral("DrawTempLineS");
    // With the second point still at 0, 0 there is no box to show yet. Once it is (20, 100) the
    // size is 20 - 50 = -30 by 100 - 60 = 40.
    s.pCodS = {50, 60, 0, 0};
    EXPECT_FALSE(feedbackOutline(s, f.view()));
    EXPECT_EQ(s.pDrawKind, QStringLiteral("DrawTempLineS")); // the request stays
    s.pCodS = {50, 60, 20, 100};
    EXPECT_EQ(feedbackOutline(s, f.view()), (Outline{Outline::Rect, 50, 60, -30, 40}));
    EXPECT_TRUE(s.pDrawKind.isEmpty());
}

TEST(DrawFeedbackTest, ItemOutlines)
{
    DrawFixture f;
    f.doc.settings.minObjectWidth = 20;
    f.doc.settings.minObjectHeight = 20;
    f.card(QStringLiteral("text"), 300, 200, 100, 64);
    BoardDragState s;
    s.pScrX = 40;
    s.pScrY = 100;
    s.pOSXoff = 5;
    s.pOSYoff = 7;
    // A move shows the maker's rectangle over the base with its selection marks.
    s.pDrawKind = QStringLiteral("ItemMove");
    s.pRSx = 310;
    s.pRSy = 220;
    s.pRSw = 100;
    s.pRSh = 64;
    // Scroll and offset are both taken off: 310 - 40 - 5 = 265 and 220 - 100 - 7 = 113.
    EXPECT_EQ(feedbackOutline(s, f.view()), (Outline{Outline::Rect, 265, 113, 100, 64, false}));

    // A resize never goes below the minimum size: 100 - 80 = 20, 64 - 60 = 4 raised to 20.
    s.pDrawKind = QStringLiteral("ItemResize");
    s.pCdrg = 1;
    s.pCodC = {500, 400, 420, 340};
    s.pRSflg = false;
    EXPECT_FALSE(feedbackOutline(s, f.view())); // the first drag step shows nothing
    // The clamped size is stored even by the step that shows nothing.
    EXPECT_EQ(s.pRSw, 20);
    EXPECT_EQ(s.pRSh, 20);
    s.pRSflg = true;
    // The corner comes from the card itself, not from pRSx and pRSy: 300 - 40 - 5 = 255, 200 - 100
    // - 7 = 93.
    EXPECT_EQ(feedbackOutline(s, f.view()), (Outline{Outline::Rect, 255, 93, 20, 20, true}));
    // A card number outside the document asks nothing.
    s.pDrawKind = QStringLiteral("ItemResize");
    s.pCdrg = 7;
    EXPECT_FALSE(feedbackOutline(s, f.view()));
}

TEST(DrawFeedbackTest, FigureOutlines)
{
    DrawFixture f;
    f.figure(QStringLiteral("line"), 100, 50, 40, 52, 1, 0);
    const FigureRecord &line = f.figures[1];
    EXPECT_EQ(FigureDimension(line, 0, 0, 0), (FigureRect{40, 48, 60, 6})); // flat: widened by 2
    // Kinds 2 and 3 keep the direction of the line and are not widened. Kind 2 starts at the
    // second point, 40 - 10 = 30, and kind 3 at the first, 100 - 10 = 90.
    EXPECT_EQ(FigureDimension(line, 2, 10, 0), (FigureRect{30, 52, 60, -2}));
    EXPECT_EQ(FigureDimension(line, 3, 10, 0), (FigureRect{90, 50, -60, 2}));

    BoardDragState s;
    s.pDdrg = 1;
    s.pScrX = 40;
    s.pScrY = 100;
    s.pCodD = {10, 10, 30, 0};
    s.pDrawKind = QStringLiteral("FigureMove");
    // The drag is 30 - 10 = 20 across and 0 - 10 = -10 down, so x is 40 - 40 + 20 = 20 and y is 48
    // - 100 - 10 = -62.
    EXPECT_EQ(feedbackOutline(s, f.view()), (Outline{Outline::Rect, 20, -62, 60, 6}));
    s.pDrawKind = QStringLiteral("FigureResize");
    s.pDkind = 3;
    EXPECT_FALSE(feedbackOutline(s, f.view())); // pRSflg not yet set
    s.pRSflg = true;
    // Here the drag changes the size and not the start: -60 + 20 = -40 and 2 - 10 = -8.
    EXPECT_EQ(feedbackOutline(s, f.view()), (Outline{Outline::Rect, 60, -50, -40, -8}));
}

TEST(DrawFeedbackTest, OutlinesAndSeparatorBarArePixelExact)
{
    QImage image(220, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner blocks end each painter before the pixels are read and before the next painter
        // opens on the same image.
        QPainter g(&image);
        DrawSeparatorBar(g, QSize(200, 6), false);
    }
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    {
        QPainter g(&image);
        DrawSeparatorBar(g, QSize(200, 6), true);
        // A rectangle dragged up and to the left spans the same box.
        g.setPen(QColor(255, 0, 0));
        // The box runs from 210 - 10 = 200 to 209 across and from 19 - 10 = 9 to 18 down; column
        // 210 stays outside.
        drawOutline(g, Outline{Outline::Rect, 210, 19, -10, -10});
    }
    EXPECT_EQ(image.pixelColor(198, 4), QColor(150, 150, 150));
    EXPECT_EQ(image.pixelColor(199, 4), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(198, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(200, 9), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(209, 18), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(210, 18), QColor(Qt::white));
}
