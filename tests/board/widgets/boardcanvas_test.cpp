/*
 * Checks how the board canvas collects repaint requests, scrolls and paints, judging the result by
 * single pixels. The tests on painting build a fixture with a red and a blue card, change the
 * scroll bars, the settings or the canvas state, and paint into an image by hand. Order matters: a
 * change leaves a request pending and the next paint consumes it, so the pending value is read
 * before painting. Expected pixels are sheet positions less the scroll position, but scaled in the
 * whole view.
 */
#include "board/widgets/boardcanvas.h"

#include "../../document/drawfixture.h"

#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0);

// A canvas of 300 x 200 pixels (the widget adds its scroll bars).
struct CanvasFixture {
    // Declared before the canvas and so destroyed after it, since the canvas is handed a pointer
    // to this document's view.
    DrawFixture doc;
    BoardCanvas canvas;
    // Counts the calls of the selectionMarks callback; set back to 0 after the first paint, so a
    // test counts its own paints alone.
    int marks = 0;

    explicit CanvasFixture(bool unbounded)
    {
        doc.doc.settings.unbounded = unbounded;
        doc.doc.settings.sheetWidth = 1000;
        doc.doc.settings.sheetHeight = 800;
        doc.doc.settings.maxX = 1000;
        doc.doc.settings.maxY = 800;
        doc.card(QStringLiteral("pict"), 50, 110, 20, 20, 0xFF0000);
        doc.card(QStringLiteral("pict"), 500, 500, 20, 20, 0x0000FF);
        // The callback captures this, so a fixture must stay where it was built and not be copied.
        canvas.selectionMarks = [this](QPainter &) { ++marks; };
        // The bars' size hints are added so that the area between them is exactly 300 x 200; the
        // bar maxima and pixel positions in the tests rest on that.
        const int barW = canvas.ScrollBarV()->sizeHint().width();
        const int barH = canvas.ScrollBarH()->sizeHint().height();
        canvas.resize(300 + barW, 200 + barH);
        canvas.setDocument(&doc.view());
        // Without this flag paintCanvas draws nothing, as NothingIsPaintedBeforeThePicturesExist
        // shows.
        canvas.pEoffs = true;
        paint(); // the first paint after the set-up
        marks = 0;
    }

    QImage paint()
    {
        QImage image(canvas.CanvasBack()->size(), QImage::Format_RGB32);
        // Black is the colour of neither sheet nor cards, so a pixel the canvas left alone can be
        // told from white paper.
        image.fill(kBlack);
        QPainter g(&image);
        canvas.paintCanvas(g);
        return image;
    }
};

} // namespace

TEST(BoardCanvasTest, RequestsAccumulateUntilThePaint)
{
    using P = BoardCanvas;
    struct Case {
        // Empty when no request is waiting; the new request is then taken as it is.
        std::optional<qint64> pending;
        qint64 request, merged;
    } cases[] = {
        {std::nullopt, P::SelectionRepaint, P::SelectionRepaint},
        {P::FullPaint, P::SelectionRepaint, P::FullPaint},
        {P::NormalRepaint, P::SelectionRepaint, P::NormalRepaint},
        {P::FullPaint, P::NormalRepaint, P::FullPaint},
        {P::SelectionRepaint, P::NormalRepaint, P::NormalRepaint},
        {P::NormalRepaint, P::WholeView, P::WholeView},
        {P::SelectionRepaint, P::FullPaint, P::FullPaint},
        // The outline over the kept picture, unless a new picture is asked for: then the full
        // paint, which draws the outline too.
        {std::nullopt, P::OutlineRepaint, P::OutlineRepaint},
        {P::SelectionRepaint, P::OutlineRepaint, P::OutlineRepaint},
        {P::OutlineRepaint, P::SelectionRepaint, P::OutlineRepaint},
        {P::NormalRepaint, P::OutlineRepaint, P::FullPaint},
        {P::WholeView, P::OutlineRepaint, P::FullPaint},
        {P::FullPaint, P::OutlineRepaint, P::FullPaint},
        {P::OutlineRepaint, P::NormalRepaint, P::NormalRepaint},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BoardCanvas::mergePaintRequest(c.pending, c.request), c.merged);

    CanvasFixture f(false);
    f.canvas.requestPaint(BoardCanvas::NormalRepaint);
    f.canvas.requestPaint(BoardCanvas::SelectionRepaint);
    // The later, weaker request must not replace the normal repaint, or the new picture would
    // never be drawn.
    EXPECT_EQ(f.canvas.pDrawPhase(), BoardCanvas::NormalRepaint);
    f.paint();
    EXPECT_EQ(f.canvas.pDrawPhase(), BoardCanvas::FullPaint); // consumed
}

TEST(BoardCanvasTest, FixedSheetScrolled)
{
    CanvasFixture f(false);
    EXPECT_TRUE(f.canvas.ScrollBarH()->isEnabled());
    // Sheet less canvas: 1000 - 300 = 700 across and 800 - 200 = 600 down.
    EXPECT_EQ(f.canvas.ScrollBarH()->maximum(), 700);
    EXPECT_EQ(f.canvas.ScrollBarV()->maximum(), 600);
    f.canvas.ScrollBarH()->setValue(40);
    f.canvas.ScrollBarV()->setValue(100);
    EXPECT_EQ(f.canvas.state.pScrX, 40);
    EXPECT_EQ(f.canvas.state.pScrY, 100);
    EXPECT_EQ(f.canvas.pDrawPhase(), BoardCanvas::SelectionRepaint);
    const QImage image = f.paint();
    // The card at (50, 110) shows at (10, 10); the picture holds only the visible part.
    EXPECT_EQ(image.pixelColor(10, 10), kRed);
    // One pixel up and left of the card's corner, so an error of one in the scroll offset would
    // show.
    EXPECT_EQ(image.pixelColor(9, 9), kWhite);
    EXPECT_EQ(f.canvas.offScr().size(), QSize(300, 200));
    EXPECT_EQ(f.marks, 1);
}

TEST(BoardCanvasTest, OnADoubleDensityScreenThePictureHasTwiceThePixels)
{
    CanvasFixture f(false);
    // Qt reads the scale factor when the application starts, so a test cannot switch it for
    // itself.
    if (f.canvas.devicePixelRatioF() != 2.0)
        GTEST_SKIP() << "runs on its own with QT_SCALE_FACTOR=2";
    QImage screen(f.canvas.CanvasBack()->size() * 2, QImage::Format_RGB32);
    // With the ratio set, the painter still works in 300 x 200 units while the image holds 600 x
    // 400 pixels.
    screen.setDevicePixelRatio(2.0);
    screen.fill(kBlack);
    f.canvas.requestPaint(BoardCanvas::NormalRepaint);
    {
        QPainter g(&screen);
        f.canvas.paintCanvas(g);
    }
    EXPECT_EQ(f.canvas.offScr().size(), QSize(600, 400));
    EXPECT_EQ(f.canvas.offScr().devicePixelRatio(), 2.0);
    // The card of 20 x 20 at (50, 110) covers 40 x 40 pixels from (100, 220).
    EXPECT_EQ(screen.pixelColor(100, 220), kRed);
    // The card ends before 100 + 40 = 140 and 220 + 40 = 260, so 139, 259 is its last pixel and
    // 140, 260 the first beyond it.
    EXPECT_EQ(screen.pixelColor(139, 259), kRed);
    EXPECT_EQ(screen.pixelColor(140, 260), kWhite);
    EXPECT_EQ(screen.pixelColor(99, 219), kWhite);
}

// A canvas made larger shows the part of the sheet it has gained at the next paint, though
// nobody asked for a new picture.
TEST(BoardCanvasTest, AnEnlargedCanvasShowsTheSheetItGained)
{
    CanvasFixture f(false);
    // A hidden widget gets its resize event only when it is shown; being visible, this one is laid
    // out anew as soon as resize() is called.
    f.canvas.show();
    f.canvas.ScrollBarV()->setValue(100);
    f.paint(); // the picture of 300 x 200 from (0, 100)
    const int barW = f.canvas.ScrollBarV()->sizeHint().width();
    const int barH = f.canvas.ScrollBarH()->sizeHint().height();
    f.canvas.resize(600 + barW, 450 + barH);
    ASSERT_EQ(f.canvas.CanvasBack()->size(), QSize(600, 450));
    ASSERT_EQ(f.canvas.state.pScrY, 100);
    const QImage image = f.paint();
    // Scrolled down by 100, the blue card starts at (500, 400), outside the old 300 x 200 picture.
    EXPECT_EQ(image.pixelColor(505, 405), kBlue); // the card at (500, 500)
    EXPECT_EQ(image.pixelColor(400, 300), kWhite);
    EXPECT_EQ(image.pixelColor(599, 449), kWhite);
    EXPECT_EQ(f.canvas.offScr().size(), QSize(600, 450));
}

TEST(BoardCanvasTest, LargeSheetCostsOnlyTheCanvas)
{
    CanvasFixture f(false);
    f.doc.doc.settings.sheetWidth = 20000;
    f.doc.doc.settings.sheetHeight = 20000;
    f.doc.card(QStringLiteral("pict"), 19950, 19950, 20, 20, 0x0000FF);
    // The document is handed over again after its sheet has grown; the bars then have to reach
    // 20000 - 300 = 19700 and 20000 - 200 = 19800.
    f.canvas.setDocument(&f.doc.view());
    f.canvas.ScrollBarH()->setValue(f.canvas.ScrollBarH()->maximum());
    f.canvas.ScrollBarV()->setValue(f.canvas.ScrollBarV()->maximum());
    const QImage image = f.paint();
    EXPECT_EQ(f.canvas.offScr().size(), QSize(300, 200));
    EXPECT_EQ(image.pixelColor(255, 155), kBlue); // 19950 - 19700, 19950 - 19800
}

TEST(BoardCanvasTest, UnboundedSheetRedrawsTheVisiblePart)
{
    CanvasFixture f(true);
    f.canvas.ScrollBarH()->setValue(450);
    f.canvas.ScrollBarV()->setValue(450);
    const QImage image = f.paint();
    // 500 - 450 = 50, so the blue card covers 50 to 69 both ways.
    EXPECT_EQ(image.pixelColor(55, 55), kBlue);
    EXPECT_EQ(f.canvas.offScr().size(), QSize(300, 200));
}

TEST(BoardCanvasTest, NothingIsPaintedBeforeThePicturesExist)
{
    CanvasFixture f(false);
    f.canvas.pEoffs = false;
    f.canvas.requestPaint(BoardCanvas::NormalRepaint);
    // The image keeps its black filling because nothing was drawn on it. This paint uses up the
    // normal repaint, which leaves the next one to be a full paint.
    EXPECT_EQ(f.paint().pixelColor(10, 10), kBlack);
    EXPECT_EQ(f.paint().pixelColor(10, 10), kBlack); // full paint in the normal view
}

TEST(BoardCanvasTest, WholeView)
{
    CanvasFixture f(true);
    // Scrolled first, so that the return to the normal view has a position to restore.
    f.canvas.ScrollBarH()->setValue(30);
    f.canvas.setViewRow(1);
    EXPECT_FALSE(f.canvas.ScrollBarH()->isEnabled());
    EXPECT_EQ(f.canvas.ScrollBarH()->maximum(), 0);
    EXPECT_EQ(f.canvas.ScrollBarV()->maximum(), 0);
    EXPECT_EQ(f.canvas.pDrawPhase(), BoardCanvas::WholeView);
    QImage image = f.paint();
    // Extent 1000 x 800 in 300 x 200: the height limits, scale 0.25, grey at the right.
    EXPECT_EQ(image.pixelColor(127, 127), kBlue); // the card at (500, 500), 5 x 5
    EXPECT_EQ(image.pixelColor(280, 100), QColor(221, 221, 221));
    // A full paint shows the view the popup names; a normal repaint the normal view.
    EXPECT_EQ(f.paint().pixelColor(280, 100), QColor(221, 221, 221));
    f.canvas.requestPaint(BoardCanvas::NormalRepaint);
    EXPECT_EQ(f.paint().pixelColor(280, 100), kWhite);
    // Back to the normal view: the bars come back with the kept scroll position.
    f.canvas.setViewRow(0);
    EXPECT_TRUE(f.canvas.ScrollBarH()->isEnabled());
    EXPECT_EQ(f.canvas.ScrollBarH()->maximum(), 700);
    // A maximum of 0 forces the bar's own value to 0, so the 30 has to come from the position the
    // canvas kept.
    EXPECT_EQ(f.canvas.ScrollBarH()->value(), 30);
}

TEST(BoardCanvasTest, ScrollBarsTheBoardSetsItselfAreIgnored)
{
    CanvasFixture f(false);
    // While this is set the canvas ignores the horizontal bar: the bar goes to 25 and pScrX stays
    // 0.
    f.canvas.pEscrH = true;
    f.canvas.ScrollBarH()->setValue(25);
    EXPECT_EQ(f.canvas.state.pScrX, 0);
    f.canvas.pEscrH = false;
    // An empty document scrolls without asking for a repaint.
    DrawFixture empty;
    f.canvas.setDocument(&empty.view());
    // Uses up any request left by the change of document, so the last check sees the effect of
    // scrolling alone.
    f.paint();
    // A bar signals only a change of value; starting from 0 makes sure that 10 is one.
    f.canvas.ScrollBarH()->setValue(0);
    f.canvas.ScrollBarH()->setValue(10);
    EXPECT_EQ(f.canvas.state.pScrX, 10);
    EXPECT_EQ(f.canvas.pDrawPhase(), BoardCanvas::FullPaint); // nothing pending
}

TEST(BoardCanvasTest, HandScrolling)
{
    CanvasFixture f(false);
    f.canvas.state.pScrX = 10;
    f.canvas.state.pScrY = 50;
    f.canvas.DrawCanvasDrag(300, 200); // the anchor
    EXPECT_EQ(f.canvas.state.pScrX, 10);
    f.canvas.DrawCanvasDrag(270, 240);
    // The sheet follows the hand, so scrolling runs against the pointer: 10 - (270 - 300) = 40 and
    // 50 - (240 - 200) = 10.
    EXPECT_EQ(f.canvas.state.pScrX, 40);
    EXPECT_EQ(f.canvas.state.pScrY, 10);
    EXPECT_EQ(f.canvas.ScrollBarH()->value(), 40);
    EXPECT_EQ(f.canvas.pDrawPhase(), BoardCanvas::SelectionRepaint);
    // Forgets the anchor. Otherwise the jump to (100, 100) would count as a drag and scroll the
    // sheet.
    f.canvas.dragEnded();
    f.canvas.DrawCanvasDrag(100, 100); // a new anchor
    EXPECT_EQ(f.canvas.state.pScrX, 40);
}

TEST(BoardCanvasTest, DragOutlineOverAFreshPicture)
{
    CanvasFixture f(false);
    f.canvas.DrawTempLine(); // the pointer has not moved: no request
    EXPECT_TRUE(f.canvas.state.pDrawKind.isEmpty());
    f.canvas.state.pDrawMode = 4;
    f.canvas.state.pCodDD = {100, 100, 150, 140};
    f.canvas.DrawTempLine();
    // FullPaint also reads when nothing is pending, so it is the black outline pixels below that
    // show the request was carried out.
    EXPECT_EQ(f.canvas.pDrawPhase(), BoardCanvas::FullPaint);
    const QImage image = f.paint();
    EXPECT_EQ(image.pixelColor(100, 120), kBlack);
    // The far corner (150, 140) is exclusive: the outline's last pixel is at 149, 139.
    EXPECT_EQ(image.pixelColor(149, 139), kBlack);
    EXPECT_EQ(image.pixelColor(120, 120), kWhite);
    // The paint clears the kind of outline, which is why the following paint shows plain paper.
    EXPECT_TRUE(f.canvas.state.pDrawKind.isEmpty());
    EXPECT_EQ(f.paint().pixelColor(100, 120), kWhite); // the next paint has no outline
}
