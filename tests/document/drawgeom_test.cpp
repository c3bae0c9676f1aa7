/*
 * Checks the plain arithmetic behind drawing and scrolling, without a painter or a document. The
 * first tests cover scaling to pixels, arrowhead corners, the first grid line and the fit of a
 * whole sheet into a canvas. The others cover one scroll axis at a time and dragging the sheet by
 * hand, where each step builds on the state the step before it left. Inputs without a usable
 * answer, such as a line of no length or an empty canvas, have to give an empty result or 0.
 */
#include "document/draw/drawgeom.h"
#include "document/draw/scrollgeom.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace pinloft;

TEST(DrawGeomTest, ScaledCoordinatesTruncateTowardZeroAndNeverOverflow)
{
    EXPECT_EQ(gScaled(10, 0, 0.5), 5);
    EXPECT_EQ(gScaled(51, 0, 0.5), 25);
    EXPECT_EQ(gScaled(-1, 0, 0.5), 0); // -0.5 becomes 0
    EXPECT_EQ(gScaled(-3, 0, 0.5), -1);
    // The offset comes off before scaling: (150 - 50) * 1.0 = 100.
    EXPECT_EQ(gScaled(150, 50, 1.0), 100);
    EXPECT_EQ(gTruncPixel(std::nan("")), 0);
    // The infinities become large numbers of the right sign, which still compare correctly with
    // real positions.
    EXPECT_GT(gTruncPixel(std::numeric_limits<double>::infinity()), qint64(1) << 40);
    EXPECT_LT(gTruncPixel(-std::numeric_limits<double>::infinity()), -(qint64(1) << 40));
}

// With pen 1 the corners lie 10 back from the tip and 5 to either side, a on the left hand as seen
// along the arrow. On the diagonal that gives 100 - 3.54 = 96.46 and 100 - 10.61 = 89.39, cut to
// 96 and 89. A wider pen makes the head longer.
TEST(DrawGeomTest, ArrowheadCorners)
{
    struct Case {
        bool atEnd;
        qint64 x1, y1, x2, y2, pen;
        QPoint tip, a, b;
    } cases[] = {
        {true, 0, 0, 100, 0, 1, {100, 0}, {90, -5}, {90, 5}},
        {false, 0, 0, 100, 0, 1, {0, 0}, {10, 5}, {10, -5}},
        {true, 100, 0, 0, 0, 1, {0, 0}, {10, 5}, {10, -5}}, // points left, toward its end
        {true, 0, 0, 100, 100, 1, {100, 100}, {96, 89}, {89, 96}},
        {true, 0, 0, 100, 100, 3, {100, 100}, {96, 86}, {86, 96}},
        {true, 50, 0, 50, 100, 1, {50, 100}, {55, 90}, {45, 90}}, // straight down
        {true, 50, 100, 50, 0, 1, {50, 0}, {45, 10}, {55, 10}},   // straight up
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " pen " << c.pen);
        const auto p = DrawTrianglePoints(c.atEnd, c.x1, c.y1, c.x2, c.y2, c.pen);
        // Stops the test here on an empty result, which the lines below would otherwise
        // dereference.
        ASSERT_TRUE(p);
        EXPECT_EQ((*p)[0], c.tip);
        EXPECT_EQ((*p)[1], c.a);
        EXPECT_EQ((*p)[2], c.b);
    }
    // A line of no length has no direction and gets no head.
    EXPECT_FALSE(DrawTrianglePoints(true, 7, 7, 7, 7, 1));
}

// The first line lies at the rest of the step: 20 - 30 % 20 = 10. An offset of 0 or 40 gives a
// whole step, 20, and not 0, whereas -40 does give 0.
TEST(DrawGeomTest, FirstGridLine)
{
    struct Case {
        qint64 step, o, first;
    } cases[] = {
        {20, 0, 20}, {20, 30, 10}, {20, 40, 20}, {20, -30, 10}, {20, -40, 0}, {40, 0, 40}, {20, 5, 15}, {1, 7, 1},
        {0, 10, 0}, // no step: no position, and no endless loop
    };
    for (const Case &c : cases)
        EXPECT_EQ(DrawCanvasGrid999(c.step, c.o), c.first) << "step " << c.step << " o " << c.o;
}

// The smaller of the two ratios wins, so that both sides fit: 400 / 800 = 0.5 against 300 / 300 =
// 1 gives 0.5 and a size of 400x150. Small sheets are enlarged, as the 100x100 one is to 300x300.
TEST(DrawGeomTest, WholeViewFit)
{
    struct Case {
        qint64 w, h, cw, ch;
        WholeViewFit fit;
    } cases[] = {
        {800, 300, 400, 300, {400, 150, 0.5}}, // the width limits
        {400, 600, 400, 300, {200, 300, 0.5}}, // the height limits
        {200, 150, 400, 300, {400, 300, 2.0}}, // a tie: the height limits
        {100, 100, 400, 300, {300, 300, 3.0}},
    };
    for (const Case &c : cases) {
        const auto fit = wholeViewFit(c.w, c.h, c.cw, c.ch);
        ASSERT_TRUE(fit);
        EXPECT_EQ(fit->width, c.fit.width);
        EXPECT_EQ(fit->height, c.fit.height);
        EXPECT_DOUBLE_EQ(fit->scale, c.fit.scale);
    }
    // Zero extents or a canvas of no size fit nothing.
    EXPECT_FALSE(wholeViewFit(0, 100, 400, 300));
    EXPECT_FALSE(wholeViewFit(100, 0, 400, 300));
    EXPECT_FALSE(wholeViewFit(100, 100, 0, 300));
    EXPECT_FALSE(wholeViewFit(100, 100, 400, -1));
}

// The maximum is the document less the canvas, 1000 - 600 = 400, and the scroll is cut to it. The
// knob is the visible part over the document, taken before the resize: 500 / 1000 = 0.5 although
// the canvas grows to 700. An axis that does not scroll has no knob but an osMax, the canvas plus
// the last argument: 300 + 10 = 310.
TEST(ScrollGeomTest, ScrollEnableAxis)
{
    struct Case {
        const char *name;
        bool resize;
        qint64 available, document, visible, canvas, scroll;
        ScrollAxis expected;
    } cases[] = {
        {"scrolls", false, 600, 1000, 600, 600, 120, {true, 400, 0.6, 120, 600, std::nullopt}},
        {"equal width does not scroll", false, 600, 600, 600, 600, 50, {false, 0, std::nullopt, 0, 600, 610}},
        {"resize to the room", true, 700, 1000, 500, 500, 0, {true, 300, 0.5, 0, 700, std::nullopt}},
        {"resize shrinks to the sheet", true, 700, 300, 700, 700, 20, {false, 0, std::nullopt, 0, 300, 310}},
        {"scroll beyond a smaller maximum", false, 600, 1000, 600, 600, 900, {true, 400, 0.6, 400, 600, std::nullopt}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ScrollAxis axis = ScrollEnableAxis(c.resize, c.available, c.document, c.visible, c.canvas, c.scroll, 10);
        EXPECT_EQ(axis.enabled, c.expected.enabled);
        EXPECT_EQ(axis.maximum, c.expected.maximum);
        EXPECT_EQ(axis.scroll, c.expected.scroll);
        EXPECT_EQ(axis.canvas, c.expected.canvas);
        EXPECT_EQ(axis.osMax, c.expected.osMax);
        ASSERT_EQ(axis.knob.has_value(), c.expected.knob.has_value());
        if (axis.knob)
            EXPECT_DOUBLE_EQ(*axis.knob, *c.expected.knob);
    }
}

TEST(ScrollGeomTest, HandScrolling)
{
    // The first step only anchors.
    HandScroll s{0, 0, 10, 50};
    EXPECT_FALSE(DrawCanvasDragStep(s, 300, 200, 400, 300));
    EXPECT_EQ(s, (HandScroll{300, 200, 10, 50}));
    // The document follows the pointer.
    EXPECT_TRUE(DrawCanvasDragStep(s, 270, 240, 400, 300));
    // The scroll moves against the pointer: 10 + (300 - 270) = 40 and 50 + (200 - 240) = 10.
    EXPECT_EQ(s, (HandScroll{270, 240, 40, 10}));
    // Past either end it stops at 0 or the maximum; a disabled bar (maximum 0) keeps 0.
    EXPECT_TRUE(DrawCanvasDragStep(s, -500, 500, 400, 0));
    // Unbounded it would be 40 + 270 + 500 = 810, which is cut to 400.
    EXPECT_EQ(s.pScrX, 400);
    EXPECT_EQ(s.pScrY, 0);
    EXPECT_TRUE(DrawCanvasDragStep(s, 100, 100, 400, 0));
    EXPECT_EQ(s.pScrX, 0);
    EXPECT_EQ(s.pScrY, 0);
}
