#include "document/draw/drawcanvas.h"
#include "document/draw/drawfigure.h"
#include "document/draw/drawitem.h"
#include "document/draw/wholeview.h"

#include "common/picturecache.h"

#include "drawfixture.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0), kWhite(255, 255, 255), kBlack(0, 0, 0);

QImage render(DrawFixture &f, int w, int h, bool grid = false, qint64 xOff = 0, qint64 yOff = 0, double scale = 1.0,
              qint64 areaW = -1, qint64 areaH = -1)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    QPainter g(&image);
    DrawCanvas2(f.view(), g, grid, xOff, yOff, areaW < 0 ? w : areaW, areaH < 0 ? h : areaH, scale);
    return image;
}

} // namespace

TEST(DrawCanvasTest, BackgroundFollowsWindowOnlyWhenBothChecksAreOn)
{
    DrawFixture f;
    f.doc.settings.windowBackground = 0xFF0000;
    f.doc.settings.documentBackground = 0x0000FF;
    struct Case {
        bool followWindow, textFollows;
        QColor expected;
    } cases[] = {{true, true, kRed}, {true, false, kBlue}, {false, true, kBlue}, {false, false, kBlue}};
    for (const Case &c : cases) {
        f.doc.settings.followWindow = c.followWindow;
        f.doc.settings.textFollowsDocument = c.textFollows;
        EXPECT_EQ(pixelAt(render(f, 20, 20), 10, 10), c.expected);
    }
    // An area of 0 x 0 keeps what the target holds.
    EXPECT_EQ(pixelAt(render(f, 20, 20, false, 0, 0, 1.0, 0, 0), 10, 10), QColor(1, 2, 3));
}

TEST(DrawCanvasTest, LayerOrder)
{
    DrawFixture f;
    // A filled rectangle whose fill lies under the card and whose outline lies over it.
    f.figure(QStringLiteral("rect"), 10, 10, 90, 90, 2, 0x00FF00, 0x0000FF);
    f.card(QStringLiteral("pict"), 40, 40, 80, 80, 0xFF0000);
    // Locked cards go under unlocked ones even when they come later.
    f.card(QStringLiteral("pict"), 100, 0, 50, 50, 0x0000FF);
    f.card(QStringLiteral("pict"), 120, 20, 50, 50, 0x00FF00).locked = true;
    // Among unlocked cards the later one is on top.
    f.card(QStringLiteral("pict"), 0, 120, 50, 50, 0x0000FF);
    f.card(QStringLiteral("pict"), 20, 140, 50, 50, 0xFF0000);
    const QImage image = render(f, 200, 200);
    EXPECT_EQ(pixelAt(image, 20, 20), kBlue);   // fill alone
    EXPECT_EQ(pixelAt(image, 60, 60), kRed);    // the card over the fill
    EXPECT_EQ(pixelAt(image, 89, 60), kGreen);  // the outline over the card
    EXPECT_EQ(pixelAt(image, 130, 30), kBlue);  // unlocked over locked
    EXPECT_EQ(pixelAt(image, 160, 60), kGreen); // locked where nothing covers it
    EXPECT_EQ(pixelAt(image, 30, 150), kRed);   // later over earlier
}

TEST(DrawCanvasTest, HiddenGroupsAndUnknownKindsAreNotDrawn)
{
    DrawFixture f;
    f.groups.append(GroupRecord{QStringLiteral("off"), 5, false});
    f.card(QStringLiteral("pict"), 0, 0, 20, 20, 0xFF0000).gno = 5;  // group switched off
    f.card(QStringLiteral("pict"), 20, 0, 20, 20, 0xFF0000).gno = 9; // no such group
    f.card(QStringLiteral("del"), 40, 0, 20, 20, 0xFF0000);
    f.card(QStringLiteral("mystery"), 60, 0, 20, 20, 0xFF0000);
    f.card(QStringLiteral("pict"), 80, 0, 20, 20, 0x0000FF); // after the skipped slots
    f.figure(QStringLiteral("rect"), 0, 30, 20, 50, 1, 0, 0xFF0000).gno = 5;
    f.figure(QStringLiteral("del"), 30, 30, 50, 50, 1, 0, 0xFF0000);
    const QImage image = render(f, 100, 60);
    for (int x : {10, 30, 50, 70})
        EXPECT_EQ(pixelAt(image, x, 10), kWhite) << x;
    EXPECT_EQ(pixelAt(image, 90, 10), kBlue);
    EXPECT_EQ(pixelAt(image, 10, 40), kWhite);
    EXPECT_EQ(pixelAt(image, 40, 40), kWhite);
    const DrawDoc &doc = f.view();
    EXPECT_FALSE(DrawCanvasGroup(doc, false, 1));
    EXPECT_FALSE(DrawCanvasGroup(doc, false, 2));
    EXPECT_TRUE(DrawCanvasGroup(doc, false, 5));
    EXPECT_FALSE(DrawCanvasGroup(doc, true, 1));
}

TEST(DrawCanvasTest, FramesLieInsideTheBoxAtEveryScale)
{
    DrawFixture f;
    f.card(QStringLiteral("pict"), 10, 10, 100, 64, 0xFFFFFF).frame = 1;
    f.items.last().setPict(solidPicture(200, 200, kWhite));
    f.card(QStringLiteral("pict"), 150, 10, 40, 40, 0xFFFFFF).frame = 2;
    f.items.last().setPict(solidPicture(50, 50, kWhite));
    const QImage one = render(f, 200, 100);
    EXPECT_EQ(pixelAt(one, 10, 10), kBlack);
    EXPECT_EQ(pixelAt(one, 109, 73), kBlack); // last pixel of the box
    EXPECT_EQ(pixelAt(one, 110, 74), kWhite); // outside it
    EXPECT_EQ(pixelAt(one, 11, 11), kWhite);
    EXPECT_EQ(pixelAt(one, 150, 10), kWhite); // "frame" 2: none

    struct Case {
        double scale;
        int w, h;
    } cases[] = {{0.2, 20, 12}, {0.15, 15, 9}};
    for (const Case &c : cases) {
        const QImage small = render(f, 60, 60, false, 10, 10, c.scale);
        EXPECT_EQ(pixelAt(small, c.w - 1, c.h - 1), kBlack) << c.scale;
        EXPECT_EQ(pixelAt(small, c.w, c.h - 1), kWhite) << c.scale;
        EXPECT_EQ(pixelAt(small, c.w - 1, c.h), kWhite) << c.scale;
    }
}

TEST(DrawCanvasTest, PictureCardsAreScaledCutAndFilled)
{
    DrawFixture f;
    // 300 x 200 at 50 percent in a 200 x 200 box: a 150 x 100 copy over the background.
    f.card(QStringLiteral("pict"), 0, 0, 200, 200, 0x00FF00).scale = 50;
    f.items.last().setPict(solidPicture(300, 200, kRed));
    f.items.last().frame = 1;
    QImage image = render(f, 220, 220);
    EXPECT_EQ(pixelAt(image, 149, 99), kRed);
    EXPECT_EQ(pixelAt(image, 150, 50), kGreen);
    EXPECT_EQ(pixelAt(image, 50, 100), kGreen);
    EXPECT_EQ(pixelAt(image, 199, 199), kBlack); // the frame comes last
    EXPECT_EQ(pixelAt(image, 205, 100), kWhite);

    // At 100 percent in a 200 x 100 box only the top-left 200 x 100 shows, never stretched.
    DrawFixture cut;
    QImage halves(300, 200, QImage::Format_RGB32);
    halves.fill(kRed);
    QPainter(&halves).fillRect(QRect(0, 0, 100, 200), kBlue);
    cut.card(QStringLiteral("pict"), 0, 0, 200, 100, 0x00FF00).setPict(halves);
    image = render(cut, 320, 220);
    EXPECT_EQ(pixelAt(image, 50, 50), kBlue);
    EXPECT_EQ(pixelAt(image, 150, 50), kRed);
    EXPECT_EQ(pixelAt(image, 250, 50), kWhite);
    EXPECT_EQ(pixelAt(image, 150, 150), kWhite);
}

// A photograph of more pixels than the screen decodes a picture to, drawn whole at 100
// percent, is asked of the cache within that many pixels and in its own proportions; on a
// painter that stretches one way and shrinks the other, at the size it reaches the device in
// each direction, no more than its own pixels.
TEST(DrawCanvasTest, ALargePictureIsAskedOfTheCacheWithinThePixelCapInItsProportions)
{
    constexpr qint64 kMostShownPixels = qint64(8) << 20;
    const QSize own(4000, 3000);
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(solidPicture(own.width(), own.height(), kRed).save(&buffer, "PNG"));
    const auto asked = [&](double sx, double sy) {
        DrawFixture f;
        f.card(QStringLiteral("pict"), 0, 0, own.width(), own.height()).setPict(Picture::fromBytes(file));
        PictureCache cache;
        f.doc.pictures = &cache;
        QImage image(200, 150, QImage::Format_RGB32);
        QPainter g(&image);
        g.scale(sx, sy);
        DrawCanvas2(f.view(), g, false, 0, 0, 200, 150, 1.0);
        return cache.sizesOf(*f.items.last().pict());
    };

    const QList<QSize> whole = asked(1.0, 1.0);
    ASSERT_EQ(whole.size(), 1);
    const qint64 pixels = qint64(whole[0].width()) * whole[0].height();
    EXPECT_LE(pixels, kMostShownPixels);
    EXPECT_GE(pixels, kMostShownPixels * 99 / 100);
    EXPECT_NEAR(double(whole[0].width()) / whole[0].height(), 4.0 / 3.0, 0.002);

    EXPECT_EQ(asked(2.0, 0.5), QList<QSize>{QSize(4000, 1500)});
}

TEST(DrawCanvasTest, PictureCardsWithoutAPictureShowOnlyTheirBackground)
{
    DrawFixture f;
    f.card(QStringLiteral("pictFile"), 10, 10, 50, 50, 0xFF0000).frame = 1; // no picture
    f.card(QStringLiteral("pict"), 70, 10, 20, 20, 0x0000FF).scale = 0;     // a copy of no pixels
    f.items.last().setPict(solidPicture(100, 100, kRed));
    f.card(QStringLiteral("pict"), 0, 70, 20, 20, 0x00FF00).setPict(QImage()); // a null picture
    const QImage image = render(f, 100, 100);
    EXPECT_EQ(pixelAt(image, 10, 10), kRed); // no frame
    EXPECT_EQ(pixelAt(image, 80, 20), kBlue);
    EXPECT_EQ(pixelAt(image, 10, 80), kGreen);
}

// A negative background is see-through: beside its picture, and where it has none, the card
// shows what lies beneath it.
TEST(DrawCanvasTest, APictureCardWithANegativeBackgroundFillsNothing)
{
    for (const qint64 bkclr : {-1, -2}) {
        SCOPED_TRACE(bkclr);
        DrawFixture f;
        f.card(QStringLiteral("pict"), 0, 0, 200, 100, 0x0000FF); // beneath, blue
        f.card(QStringLiteral("pict"), 0, 0, 100, 100, bkclr).setPict(solidPicture(50, 50, kRed));
        f.card(QStringLiteral("pictFile"), 100, 0, 100, 100, bkclr); // no picture
        f.card(QStringLiteral("pict"), 0, 120, 50, 50, bkclr).setPict(solidPicture(20, 20, kGreen));
        for (const double scale : {1.0, 0.5}) {
            SCOPED_TRACE(scale);
            const QImage image = render(f, 220, 180, false, 0, 0, scale);
            EXPECT_EQ(pixelAt(image, int(25 * scale), int(25 * scale)), kRed);
            EXPECT_EQ(pixelAt(image, int(75 * scale), int(75 * scale)), kBlue);
            EXPECT_EQ(pixelAt(image, int(150 * scale), int(50 * scale)), kBlue);
            EXPECT_EQ(pixelAt(image, int(10 * scale), int(130 * scale)), kGreen);
            EXPECT_EQ(pixelAt(image, int(40 * scale), int(160 * scale)), kWhite); // the sheet beneath
        }
    }
}

TEST(DrawCanvasTest, FiguresFillAndOutlineTheSamePixels)
{
    DrawFixture f;
    f.figure(QStringLiteral("rect"), 10, 10, 51, 31, 1, 0xFF0000, 0x0000FF);
    const QImage half = render(f, 60, 60, false, 0, 0, 0.5);
    // The rectangle (5, 5, 20, 10).
    EXPECT_EQ(pixelAt(half, 5, 5), kRed);
    EXPECT_EQ(pixelAt(half, 24, 14), kRed);
    EXPECT_EQ(pixelAt(half, 10, 10), kBlue);
    EXPECT_EQ(pixelAt(half, 25, 10), kWhite);
    EXPECT_EQ(pixelAt(half, 10, 15), kWhite);

    // Pen 0 shows only the fill; no fill and pen 2 only a 2-pixel outline; corners in either
    // order give the same box.
    DrawFixture g;
    g.figure(QStringLiteral("rect"), 0, 0, 20, 20, 0, 0xFF0000, 0x0000FF);
    g.figure(QStringLiteral("rect"), 60, 60, 30, 30, 2, 0xFF0000, -1);
    const QImage image = render(g, 80, 80);
    EXPECT_EQ(pixelAt(image, 0, 0), kBlue);
    EXPECT_EQ(pixelAt(image, 30, 45), kRed);
    EXPECT_EQ(pixelAt(image, 31, 45), kRed);
    EXPECT_EQ(pixelAt(image, 32, 45), kWhite);
    EXPECT_EQ(pixelAt(image, 59, 45), kRed);
    EXPECT_EQ(pixelAt(image, 60, 45), kWhite);
}

TEST(DrawCanvasTest, ArrowheadsKeepTheirSizeAtAnyScale)
{
    DrawFixture f;
    f.figure(QStringLiteral("lineTE"), 0, 50, 500, 50, 1, 0xFF0000);
    // At scale 0.2 the line ends at x = 100; its head still reaches 5 pixels to each side.
    const QImage image = render(f, 120, 100, false, 0, 0, 0.2);
    EXPECT_EQ(pixelAt(image, 93, 12), kRed);
    EXPECT_EQ(pixelAt(image, 93, 8), kRed);
    EXPECT_EQ(pixelAt(image, 110, 10), kWhite);
    // Coincident end points draw nothing and do not fail.
    DrawFixture dot;
    dot.figure(QStringLiteral("lineTB"), 20, 20, 20, 20, 1, 0xFF0000);
    EXPECT_EQ(pixelAt(render(dot, 40, 40), 5, 20), kWhite);
}

// Outlines drawn one after another on one painter, as a pass draws them, give the pixels of
// each drawn on a painter of its own: none leaves a state behind that changes the next, and
// the painter's hints are as they were.
TEST(DrawCanvasTest, OutlinesDrawnInTurnAreThoseDrawnEachOnItsOwn)
{
    DrawFixture f;
    const char *kinds[] = {"lineTB", "oval", "line", "rect", "lineTE", "oval", "lineTB", "line"};
    for (int i = 0; i < 8; ++i)
        f.figure(kinds[i], 10 + 30 * i, 10 + 7 * i, 60 + 25 * i, 120 - 9 * i, 1 + i % 3, 0x102030 * (i + 1));
    const DrawDoc doc = f.view();
    QImage inTurn(320, 160, QImage::Format_RGB32);
    inTurn.fill(Qt::white);
    QImage each = inTurn;
    {
        QPainter g(&inTurn);
        for (qint64 n = 1; n <= 8; ++n)
            DrawCanvasFigure(doc, *doc.pDItem->at(n).kind, n, g, 0, 0, 1.0);
        EXPECT_FALSE(g.testRenderHint(QPainter::Antialiasing));
        EXPECT_FALSE(g.testRenderHint(QPainter::SmoothPixmapTransform));
    }
    for (qint64 n = 1; n <= 8; ++n) {
        QPainter g(&each);
        DrawCanvasFigure(doc, *doc.pDItem->at(n).kind, n, g, 0, 0, 1.0);
    }
    EXPECT_TRUE(inTurn == each);
}

TEST(DrawCanvasTest, GridLines)
{
    DrawFixture f;
    f.doc.settings.gridColour = 0xFF0000;
    auto columns = [](const QImage &image, int y) {
        QList<int> xs;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == kRed)
                xs.append(x);
        return xs;
    };
    auto rows = [](const QImage &image, int x) {
        QList<int> ys;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == kRed)
                ys.append(y);
        return ys;
    };
    // A fixed sheet: lines every 20 from the corner, none on the left or top edge.
    QImage image = render(f, 101, 61, true, 0, 0, 1.0, 100, 60);
    EXPECT_EQ(columns(image, 5), (QList<int>{20, 40, 60, 80, 100}));
    EXPECT_EQ(rows(image, 5), (QList<int>{20, 40, 60}));
    // Pitch 20, multiplier 2: every 40.
    f.doc.settings.gridMultiplierX = 2;
    f.doc.settings.gridMultiplierY = 2;
    image = render(f, 100, 60, true);
    EXPECT_EQ(columns(image, 5), (QList<int>{40, 80}));
    EXPECT_EQ(rows(image, 5), (QList<int>{40}));
    // A picture narrower than the first vertical line shows no line at all.
    image = render(f, 30, 60, true);
    EXPECT_TRUE(rows(image, 5).isEmpty());
    // Unbounded sheets keep the lines on document multiples of the step.
    f.doc.settings.unbounded = true;
    f.doc.settings.gridMultiplierX = 1;
    f.doc.settings.gridMultiplierY = 1;
    image = render(f, 70, 30, true, 30, -40);
    EXPECT_EQ(columns(image, 5), (QList<int>{10, 30, 50}));
    EXPECT_EQ(rows(image, 5), (QList<int>{0, 20}));
    // A step of 0 or below draws nothing (and ends).
    f.doc.settings.gridPitchX = 0;
    EXPECT_TRUE(columns(render(f, 70, 30, true), 5).isEmpty());
    f.doc.settings.gridPitchX = 20;
    f.doc.settings.gridMultiplierY = -1;
    EXPECT_TRUE(columns(render(f, 70, 30, true), 5).isEmpty());
}

TEST(DrawCanvasTest, PrintAreaOverlayComesLast)
{
    DrawFixture f;
    f.figure(QStringLiteral("rect"), 0, 0, 20, 20, 5, 0x0000FF, 0x0000FF);
    f.doc.pParea = true;
    f.doc.printArea = PrintAreaOverlay{QRectF(2, 2, 10, 10), QString(), QString(), QString()};
    EXPECT_EQ(pixelAt(render(f, 30, 30), 2, 2), kRed);
    f.doc.pParea = false;
    EXPECT_EQ(pixelAt(render(f, 30, 30), 2, 2), kBlue);
}

TEST(DrawCanvasTest, OffscreenPictureSizes)
{
    DrawSettings s;
    s.sheetWidth = 640;
    s.sheetHeight = 480;
    EXPECT_EQ(offScrSize(s, QSize(300, 200)), QSize(640, 480));
    EXPECT_EQ(offScrSize(s, QSize(300, 200), 300, 200), QSize(300, 200));
    s.unbounded = true;
    EXPECT_EQ(offScrSize(s, QSize(500, 400)), QSize(500, 400));
    EXPECT_EQ(offScrSize(s, QSize(500, 400), 800, 800), QSize(800, 800));
}

TEST(DrawCanvasTest, WholeViewPicture)
{
    DrawFixture f;
    f.doc.settings.unbounded = true;
    f.doc.settings.minX = -100;
    f.doc.settings.minY = 0;
    f.doc.settings.maxX = 700; // extent 800 x 300
    f.doc.settings.maxY = 300;
    f.card(QStringLiteral("pict"), -100, 0, 400, 300, 0xFF0000);
    const QImage picture = RemakeOffScrF(f.view(), QSize(400, 300));
    ASSERT_EQ(picture.size(), QSize(400, 150));
    EXPECT_EQ(pixelAt(picture, 10, 10), kRed);
    EXPECT_EQ(pixelAt(picture, 199, 149), kRed);
    EXPECT_EQ(pixelAt(picture, 201, 10), kWhite);

    // On the canvas the grey shows below the picture; a fixed sheet paints nothing.
    QImage canvas(400, 300, QImage::Format_RGB32);
    canvas.fill(kBlack);
    {
        QPainter g(&canvas);
        DrawCanvasFit(f.view(), g, canvas.size());
    }
    EXPECT_EQ(pixelAt(canvas, 10, 10), kRed);
    EXPECT_EQ(pixelAt(canvas, 10, 200), QColor(221, 221, 221));
    f.doc.settings.unbounded = false;
    canvas.fill(kBlack);
    {
        QPainter g(&canvas);
        DrawCanvasFit(f.view(), g, canvas.size());
    }
    EXPECT_EQ(pixelAt(canvas, 10, 10), kBlack);
    // An extent of no width fits nothing.
    f.doc.settings.unbounded = true;
    f.doc.settings.maxX = f.doc.settings.minX;
    EXPECT_TRUE(RemakeOffScrF(f.view(), QSize(400, 300)).isNull());
}
