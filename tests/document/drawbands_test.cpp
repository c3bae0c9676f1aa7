// Shapes painted band by band on several threads are the pixels of painting them in turn:
// smoothed lines, outlines, polygons and fills over one another, across band edges and the
// picture's edges, and the painters bands are not used for.
#include "document/draw/drawbands.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QRect>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

using namespace pinloft;

namespace {

// One drawing of the tests. paintShape reads kind as 0 for a line, 1 for an ellipse, 2 for a
// triangle and otherwise a filled rectangle; the same list is painted both in turn and in bands.
struct Shape {
    int kind = 0;
    QRectF box;
    int pen = 1;
    QColor colour;
};

// Many shapes, a good part of them reaching past the picture's edges, most overlapping others.
std::vector<Shape> manyShapes(const QSize &size, int count, quint32 seed = 11)
{
    // The fixed seed gives both ways of painting the same list. No pixels are stored: the expected
    // picture is painted anew in each run.
    QRandomGenerator random(seed);
    std::vector<Shape> shapes;
    for (int i = 0; i < count; ++i) {
        Shape s;
        s.kind = i % 4;
        // For a width of 300, x runs from -40 to 339.75. The quarters here and the thirds in y put
        // smoothed edges between pixels.
        const double x = random.bounded(size.width() + 80) - 40 + random.bounded(4) / 4.0;
        const double y = random.bounded(size.height() + 80) - 40 + random.bounded(3) / 3.0;
        // Every ninth shape is up to 401 wide and every seventh up to 301 high, the others at most
        // 41, so some are tall enough to span several bands.
        s.box = QRectF(x, y, 2 + random.bounded(i % 9 == 0 ? 400 : 40), 2 + random.bounded(i % 7 == 0 ? 300 : 40));
        s.pen = 1 + random.bounded(4);
        // Every fifth shape has alpha 120, so its pixels depend on what was painted before it and
        // a wrong order shows. As 4 and 5 share no factor, every kind gets some of these.
        s.colour = QColor::fromRgb(random.bounded(256), random.bounded(256), random.bounded(256), i % 5 ? 255 : 120);
        shapes.push_back(s);
    }
    return shapes;
}

void paintShape(QPainter &p, const Shape &s)
{
    // Pen, brush and smoothing are set anew for each shape, so its pixels do not depend on which
    // shapes the same painter drew before it.
    p.setPen(QPen(s.colour, s.pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, s.kind != 3);
    switch (s.kind) {
    case 0:
        p.drawLine(s.box.topLeft(), s.box.bottomRight());
        break;
    case 1:
        p.drawEllipse(s.box);
        break;
    case 2:
        p.setPen(Qt::NoPen);
        p.setBrush(s.colour);
        p.drawPolygon(QPolygonF({s.box.topLeft(), s.box.bottomRight(), QPointF(s.box.left(), s.box.bottom())}));
        break;
    default:
        p.fillRect(s.box, s.colour);
        break;
    }
}

// Every pixel a shape may touch.
QRect reachOf(const Shape &s)
{
    // toAlignedRect rounds outwards, then the pen's width plus 2 is added on each side: a box at
    // (10.25, 5) of 20 x 10 with pen 3 gives (5, 0) of 31 x 20. A square cap of pen 4 reaches less
    // than 3 pixels past its end point, well within the margin of 6.
    return s.box.toAlignedRect().adjusted(-s.pen - 2, -s.pen - 2, s.pen + 2, s.pen + 2);
}

QImage background(const QSize &size, QImage::Format format)
{
    QImage picture(size, format);
    QPainter p(&picture);
    p.fillRect(picture.rect(), QColor(250, 250, 240));
    // The ruled rows make the background differ from row to row, so rows put back at the wrong
    // height can show.
    for (int y = 0; y < size.height(); y += 37)
        p.fillRect(QRect(0, y, size.width(), 1), QColor(200, 210, 230));
    return picture;
}

QImage inTurn(const QImage &base, const std::vector<Shape> &shapes, const std::function<void(QPainter &)> &state)
{
    // A copy of its own leaves the base unpainted for the other passes of the test.
    QImage picture = base.copy();
    QPainter p(&picture);
    state(p);
    for (const Shape &s : shapes)
        paintShape(p, s);
    return picture;
}

QImage inBands(const QImage &base, const std::vector<Shape> &shapes, QThreadPool &pool, BandPictures &kept,
               const std::function<void(QPainter &)> &state)
{
    // Entry i belongs to shapes[i], the index the callback receives. The reaches are in the
    // picture's own coordinates and take no account of a transform set by state.
    std::vector<QRect> reaches;
    for (const Shape &s : shapes)
        reaches.push_back(reachOf(s));
    QImage picture = base.copy();
    QPainter p(&picture);
    state(p);
    // The callback may run on several threads at once; it only reads the shapes and draws on the
    // painter handed to it.
    paintInBands(p, pool, kept, reaches, [&](QPainter &band, size_t i) { paintShape(band, shapes[i]); });
    return picture;
}

TEST(DrawBandsTest, BandsPaintThePixelsOfPaintingInTurn)
{
    struct Case {
        const char *what;
        QSize size;
        QImage::Format format;
        // The pool's greatest number of threads. With 64 for 300 rows, using them all would leave
        // fewer than five rows to each.
        int most;
    };
    const Case cases[] = {
        {"eight bands", QSize(300, 1030), QImage::Format_RGB32, 8},
        {"two bands", QSize(517, 260), QImage::Format_RGB32, 2},
        {"see-through picture", QSize(200, 700), QImage::Format_ARGB32_Premultiplied, 5},
        {"more bands asked than rows allow", QSize(120, 300), QImage::Format_RGB32, 64},
    };
    const auto plain = [](QPainter &) {};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage base = background(c.size, c.format);
        const std::vector<Shape> shapes = manyShapes(c.size, 600);
        QThreadPool pool;
        pool.setMaxThreadCount(c.most);
        // Lives through both passes of a case, so the second can meet the pictures of the first,
        // while the next case starts with none.
        BandPictures kept;
        const QImage expected = inTurn(base, shapes, plain);
        EXPECT_TRUE(inBands(base, shapes, pool, kept, plain) == expected);
        // Kept band pictures from the pass before, holding its pixels, change nothing.
        EXPECT_TRUE(inBands(base, shapes, pool, kept, plain) == expected);
    }
}

TEST(DrawBandsTest, PaintersBandsCannotServePaintEveryShapeInTurn)
{
    const QSize size(240, 800);
    const QImage base = background(size, QImage::Format_RGB32);
    const std::vector<Shape> shapes = manyShapes(size, 300);
    const std::pair<const char *, std::function<void(QPainter &)>> states[] = {
        {"clipped", [](QPainter &p) { p.setClipRect(QRect(10, 100, 200, 500)); }},
        {"moved", [](QPainter &p) { p.translate(3.5, -20); }},
        {"half opaque", [](QPainter &p) { p.setOpacity(0.5); }},
        {"multiply", [](QPainter &p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
    };
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    for (const auto &[what, state] : states) {
        SCOPED_TRACE(what);
        // A fresh set for each state: equal pixels alone would not tell whether bands were used,
        // but a count of 0 shows that no band picture was left behind.
        BandPictures kept;
        EXPECT_TRUE(inBands(base, shapes, pool, kept, state) == inTurn(base, shapes, state));
        EXPECT_EQ(kept.count(), 0u);
    }
}

TEST(DrawBandsTest, WithoutAFreeThreadTheShapesArePaintedInTurn)
{
    const QSize size(240, 800);
    const QImage base = background(size, QImage::Format_RGB32);
    const std::vector<Shape> shapes = manyShapes(size, 300);
    const auto plain = [](QPainter &) {};
    const QImage expected = inTurn(base, shapes, plain);
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    QSemaphore started, release;
    // This task holds the pool's only thread until release is signalled.
    pool.start([&] {
        started.release();
        release.acquire();
    });
    // Waits until the task is running, not merely queued, so that the thread is surely taken when
    // painting begins.
    started.acquire();
    BandPictures kept;
    EXPECT_TRUE(inBands(base, shapes, pool, kept, plain) == expected);
    // The pool's destructor waits for its tasks, so this must be reached on every path. The check
    // above is therefore an EXPECT, which goes on after a failure.
    release.release();
}

TEST(DrawBandsTest, APictureOfAnotherSizeGetsNewBandPictures)
{
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    // One set serves all three sizes: first only the width changes, then both width and height.
    BandPictures kept;
    const auto plain = [](QPainter &) {};
    for (const QSize size : {QSize(200, 600), QSize(260, 600), QSize(200, 900)}) {
        const QImage base = background(size, QImage::Format_RGB32);
        const std::vector<Shape> shapes = manyShapes(size, 200);
        EXPECT_TRUE(inBands(base, shapes, pool, kept, plain) == inTurn(base, shapes, plain));
        // The size checked next means something only when pictures are kept.
        ASSERT_GT(kept.count(), 0u);
        EXPECT_EQ(kept.size(), size);
    }
}

// Two documents drawing at once on two threads take their band pictures from one set: each
// gets the pixels of painting its own shapes in turn.
TEST(DrawBandsTest, PassesAtOnceShareTheBandPicturesWithoutMixingThem)
{
    const QSize size(260, 1024);
    const auto plain = [](QPainter &) {};
    struct Document {
        QImage base;
        std::vector<Shape> shapes;
        QImage expected;
        QImage painted;
    } documents[2];
    for (quint32 k = 0; k < 2; ++k) {
        Document &d = documents[k];
        d.base = background(size, QImage::Format_RGB32);
        // An inverted background turns (250, 250, 240) into (5, 5, 15), so pixels that stray from
        // one document into the other stand out.
        if (k == 1)
            d.base.invertPixels();
        d.shapes = manyShapes(size, 400, 11 + k);
        d.expected = inTurn(d.base, d.shapes, plain);
    }
    QThreadPool pool;
    pool.setMaxThreadCount(16);
    BandPictures shared;
    // How the two passes overlap depends on timing, hence many rounds; later ones start with
    // pictures that either document may have left.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::thread other([&] {
            documents[1].painted = inBands(documents[1].base, documents[1].shapes, pool, shared, plain);
        });
        documents[0].painted = inBands(documents[0].base, documents[0].shapes, pool, shared, plain);
        // The other thread writes documents[1].painted, so it must end before that picture is
        // compared.
        other.join();
        EXPECT_TRUE(documents[0].painted == documents[0].expected);
        EXPECT_TRUE(documents[1].painted == documents[1].expected);
    }
    // Each kept picture is counted at the bytes of a whole document picture, here 260 x 1024
    // pixels of 4 bytes.
    EXPECT_LE(qsizetype(shared.count()) * documents[0].base.sizeInBytes(), BandPictures::kKeptBytes);
}

// What is kept between passes stays within its bytes however many bands a pass painted, and
// goes once no board is shown.
TEST(DrawBandsTest, TheKeptPicturesStayWithinTheirBytesAndGoWhenReleased)
{
    const QImage target(512, 1024, QImage::Format_RGB32);
    struct Case {
        size_t bands;
        qsizetype keptBytes;
        size_t kept;
    };
    const qsizetype one = target.sizeInBytes();
    // One picture is 512 x 1024 x 4 = 2097152 bytes. Room for three keeps 3 of 8, but only 2 when
    // no more were taken; one byte less than three keeps 2, and one byte less than a single
    // picture keeps none.
    const Case cases[] = {{8, one * 3, 3}, {2, one * 3, 2}, {8, one * 3 - 1, 2}, {8, one - 1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keptBytes);
        BandPictures pictures(c.keptBytes);
        // All the bands' pictures are out at once before they go back, so the limit is tested on
        // what is kept, not on what a pass may take.
        pictures.giveBack(pictures.take(target, c.bands));
        EXPECT_EQ(pictures.count(), c.kept);
        pictures.release();
        EXPECT_EQ(pictures.count(), 0u);
    }
}

} // namespace
