// The drawing pass's shortcuts: the spatial index never misses an object that meets the asked
// area, whatever changed the records; a pass through the index and the kept card text paints
// the same picture as a pass over every record laid out afresh; the grid's strips are the
// pixels of its lines; a screen picture whose background and grid are written straight into
// its pixels is the picture the painter paints.
#include "document/archive/attributedarchive.h"
#include "document/draw/drawbackground.h"
#include "document/draw/drawcache.h"
#include "document/draw/drawcanvas.h"
#include "document/draw/drawgeom.h"
#include "document/draw/wholeview.h"
#include "common/conversions.h"

#include "drawfixture.h"

#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <limits>

using namespace pinloft;
using namespace pinloft::test;

namespace {

bool meets(const DrawIndex::Area &a, double left, double top, double right, double bottom)
{
    return right >= a.left && left <= a.right && bottom >= a.top && top <= a.bottom;
}

// Every item and figure of f whose box meets area is in the index's answer, which is ascending
// and holds each number once.
void expectComplete(const DrawFixture &f, const DrawIndex &index, const DrawIndex::Area &area, qint64 itemCount)
{
    std::vector<qint32> items, figures;
    index.items(area, items);
    index.figures(area, figures);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
    EXPECT_EQ(std::adjacent_find(items.begin(), items.end()), items.end());
    EXPECT_TRUE(std::is_sorted(figures.begin(), figures.end()));
    for (qint32 n : items)
        EXPECT_TRUE(n >= 1 && n <= itemCount) << n;
    for (qint64 n = 1; n <= itemCount; ++n) {
        const ItemRecord &r = f.items[n];
        const double x = double(r.x.value_or(0)), y = double(r.y.value_or(0));
        if (meets(area, x, y, x + double(std::max<qint64>(r.w.value_or(0), 0)),
                  y + double(std::max<qint64>(r.h.value_or(0), 0))))
            EXPECT_TRUE(std::binary_search(items.begin(), items.end(), qint32(n)))
                << "item " << n << " at " << x << "," << y << " missed";
    }
    for (qint64 n = 1; n < f.figures.size(); ++n) {
        const FigureRecord &r = f.figures[n];
        if (meets(area, double(std::min(*r.x1, *r.x2)), double(std::min(*r.y1, *r.y2)), double(std::max(*r.x1, *r.x2)),
                  double(std::max(*r.y1, *r.y2))))
            EXPECT_TRUE(std::binary_search(figures.begin(), figures.end(), qint32(n))) << "figure " << n << " missed";
    }
}

TEST(DrawIndexTest, QueriesFindEveryObjectMeetingTheAreaAsRecordsMoveGrowAndGo)
{
    DrawFixture f;
    QRandomGenerator random(11);
    for (int i = 0; i < 600; ++i)
        f.card("text", random.bounded(-3000, 3000), random.bounded(-3000, 3000), random.bounded(-20, 400),
               random.bounded(0, 300));
    // Objects on cell edges, wider than many cells, far out and at the limits of the numbers.
    const qint64 huge = std::numeric_limits<qint64>::max();
    f.card("text", 0, 0, 256, 256);
    f.card("text", -256, -1, 0, 0);
    f.card("text", -5000, 10, 20000, 30);
    f.card("text", qint64(1) << 50, 0, 10, 10);
    f.card("text", huge - 5, huge - 5, 100, 100);
    f.card("text", -huge, 0, huge, 10);
    for (int i = 0; i < 200; ++i) {
        const qint64 x = random.bounded(-3000, 3000), y = random.bounded(-3000, 3000);
        f.figure("line", x, y, x + random.bounded(-500, 500), y + random.bounded(-500, 500), 1, 0);
    }
    f.figure("rect", -huge, -huge, huge, huge, 3, 0);

    DrawIndex index;
    const auto check = [&](const char *stage) {
        SCOPED_TRACE(stage);
        const qint64 count = f.items.size() - 1;
        index.sync(f.items, count, f.figures, f.figures.size() - 1);
        const DrawIndex::Area areas[] = {
            {0, 0, 1919, 1079}, {-2000.5, -700, -1.5, 300}, {255.9, 255.9, 256.1, 256.1}, {-1e7, -1e7, 1e7, 1e7},
            {1e15, -10, 1.2e15, 10}, {9.2e18, 9.2e18, 9.3e18, 9.3e18}, {-9.3e18, 0, -9.2e18, 5},
        };
        for (const DrawIndex::Area &a : areas)
            expectComplete(f, index, a, count);
        for (int i = 0; i < 40; ++i) {
            const double x = random.bounded(-4000, 4000), y = random.bounded(-4000, 4000);
            expectComplete(f, index, {x, y, x + random.bounded(1, 2500), y + random.bounded(1, 2500)}, count);
        }
    };
    check("filed");
    for (int i = 1; i <= 300; ++i) {
        ItemRecord &r = f.items[i];
        r.x = *r.x + random.bounded(-900, 900);
        r.h = random.bounded(0, 700);
    }
    f.items[2].x.reset(); // a record without the key stands at 0
    for (int i = 1; i <= 100; ++i)
        f.figures[i].x2 = *f.figures[i].x2 + 3000;
    check("moved and resized");
    f.items.resize(400);
    f.figures.resize(150);
    check("fewer records");
    f.card("text", 100, 100, 50, 50);
    f.figure("oval", 10, 10, 20, 20, 1, 0);
    check("new records");

    // Objects beyond the counts are never returned, even when they lie in the area.
    index.sync(f.items, 10, f.figures, 5);
    std::vector<qint32> found;
    index.items({-1e19, -1e19, 1e19, 1e19}, found);
    EXPECT_LE(found.size(), 10u);
    index.items({0, 0, 500, 500}, found);
    EXPECT_TRUE(std::all_of(found.begin(), found.end(), [](qint32 n) { return n <= 10; }));
}

TEST(DrawIndexTest, TheWidestPenFollowsTheFigures)
{
    DrawFixture f;
    f.figure("line", 0, 0, 10, 10, 4, 0);
    f.figure("line", 0, 0, 10, 10, 30, 0);
    DrawIndex index;
    index.sync(f.items, 0, f.figures, 2);
    EXPECT_EQ(index.widestPen(), 30);
    f.figures[2].pen = 5000;
    index.sync(f.items, 0, f.figures, 2);
    EXPECT_EQ(index.widestPen(), 1000);
    index.sync(f.items, 0, f.figures, 1);
    EXPECT_EQ(index.widestPen(), 4);
}

// A document of every face the pass draws, lying across the edges of the views below.
DrawFixture showcase()
{
    DrawFixture f;
    f.card("text", 10, 10, 160, 70).item = QStringLiteral("plain text card\nsecond line that is long enough to wrap");
    ItemRecord &styled = f.card("text", 150, 40, 120, 140, 0xE0F0FF);
    styled.itemA = EncodeNSData(AttributedString(QStringLiteral("縦書きのカード 12 ab")), 0);
    styled.uflg = 1;
    f.card("textFile", -40, 120, 150, 60, -1).item = QStringLiteral("a linked text file");
    f.card("webFile", 300, -20, 140, 50).item = QStringLiteral("https://example.org/");
    ItemRecord &child = f.card("child", 380, 150, 150, 80, 0xFFFFC0);
    child.path = QStringLiteral("/tmp/child.pinloft");
    child.item = QStringLiteral("child caption");
    child.frame = 1;
    f.card("pict", 230, 200, 90, 60).setPict(solidPicture(40, 30, QColor(20, 120, 40)));
    ItemRecord &locked = f.card("text", 120, 100, 200, 80, 0xFFD0D0);
    locked.item = QStringLiteral("locked, under the others");
    locked.locked = true;
    ItemRecord &hidden = f.card("text", 60, 60, 100, 100, 0x000000);
    hidden.gno = 3; // no group record: hidden
    f.card("del", 0, 0, 500, 500, 0x000000);
    f.figure("rect", 20, 180, 140, 260, 2, 0x0000FF, 0xC0FFC0);
    f.figure("oval", 340, 60, 480, 130, 1, 0xFF0000, 0xFFE0E0);
    f.figure("lineTE", -30, 300, 200, 250, 3, 0x202020);
    f.figure("lineTB", 460, 10, 520, 290, 12, 0x008000);
    f.figure("line", 600, 320, 900, 400, 40, 0x800080);
    // Beyond the right edge of the view at x 112 (and in the next cell of the index), but its
    // pen reaches into it.
    f.figure("line", 520, 50, 520, 200, 40, 0x800080);
    return f;
}

QImage paint(const DrawDoc &doc, qint64 xOffset, qint64 yOffset, double scale)
{
    QImage image(400, 260, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    QPainter g(&image);
    DrawCanvas2(doc, g, true, xOffset, yOffset, image.width(), image.height(), scale);
    return image;
}

// The picture through the index and kept text against the picture of a pass without them,
// at scrolled and scaled views.
void expectSamePictures(DrawFixture &f, DrawCache &cache, const char *stage)
{
    SCOPED_TRACE(stage);
    struct View {
        qint64 x, y;
        double scale;
    } views[] = {{0, 0, 1.0}, {-50, -30, 1.0}, {140, 90, 1.0}, {230, 60, 1.0}, {-100, -100, 0.5}, {60, 40, 1.5}, {112, 0, 1.0}};
    for (const View &v : views) {
        DrawDoc plain = f.view();
        plain.cache = nullptr;
        const QImage expected = paint(plain, v.x, v.y, v.scale);
        DrawDoc cached = f.view();
        cached.cache = &cache;
        for (int pass = 0; pass < 2; ++pass) // laid out, then kept
            EXPECT_TRUE(paint(cached, v.x, v.y, v.scale) == expected)
                << "view " << v.x << "," << v.y << " x" << v.scale << " pass " << pass;
    }
}

TEST(DrawCacheTest, PassesThroughTheIndexAndKeptTextPaintTheSamePicturesAcrossEdits)
{
    DrawFixture f = showcase();
    DrawCache cache;
    expectSamePictures(f, cache, "as made");
    EXPECT_GT(cache.text.size(), 0u);

    f.items[1].item = QStringLiteral("edited text");
    f.items[2].itemA = EncodeNSData(AttributedString(QStringLiteral("書き換えた")), 0);
    f.items[3].w = 60;                   // narrower: the text wraps and is cut anew
    f.items[4].x = 20;                   // moved into another part of the sheet
    f.items[5].path = QStringLiteral("/tmp/other.pinloft");
    f.items[6].kind = QStringLiteral("del");
    f.figures[4].x2 = 100;
    f.figures[5].kind = QStringLiteral("del");
    expectSamePictures(f, cache, "edited");

    f.doc.settings.fontSize = 16;
    f.doc.settings.styled = false;
    f.items.removeLast();
    expectSamePictures(f, cache, "document font and count changed");
}

// A whole view of many small cards: at its scale most boxes have no room for text, see-through
// cards lie over the plain view or over each other, and the asked area holds every object.
// Its picture through the index and the kept faces, first and later, is the painter's pass
// over every record laid out afresh, at several canvas sizes.
TEST(DrawCacheTest, WholeViewsThroughTheCachePaintTheSamePictures)
{
    DrawFixture f;
    f.doc.settings.unbounded = true;
    f.doc.settings.minX = -200;
    f.doc.settings.maxX = 3800;
    f.doc.settings.maxY = 3000;
    QRandomGenerator random(5);
    const char *kinds[] = {"text", "textFile", "webFile", "child", "pict"};
    for (int i = 0; i < 300; ++i) {
        ItemRecord &card = f.card(kinds[i % 5], random.bounded(-200, 3700), random.bounded(0, 2900),
                                  random.bounded(40, 400), random.bounded(20, 240),
                                  i % 3 == 0 ? -1 : 0xFFFFE0 + i % 7);
        card.item = QStringLiteral("カード %1\nsecond line").arg(i);
        card.frame = i % 2;
        card.locked = i % 11 == 0;
        card.uflg = i % 4 == 0 ? 1 : 0;
        if (i % 5 == 4)
            card.setPict(solidPicture(30, 20, QColor(20, 120, 40)));
    }
    // Outlines of every kind over the cards, arrowheads included: each leaves the painter as
    // the next one expects.
    const char *figureKinds[] = {"rect", "oval", "line", "lineTE", "lineTB"};
    for (int i = 0; i < 60; ++i) {
        const qint64 x = random.bounded(-200, 3600), y = random.bounded(0, 2800);
        f.figure(figureKinds[i % 5], x, y, x + random.bounded(10, 300), y + random.bounded(10, 300), 1 + i % 3,
                 0x202020 + i, i % 4 ? 0xC0FFC0 : -1);
    }
    for (const QSize canvas : {QSize(400, 300), QSize(1000, 760), QSize(2600, 1900)}) {
        SCOPED_TRACE(std::to_string(canvas.width()) + "x" + std::to_string(canvas.height()));
        const auto fit = wholeViewFit(4000, 3000, canvas.width(), canvas.height());
        ASSERT_TRUE(fit);
        QImage expected(int(fit->width), int(fit->height), QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            DrawDoc plain = f.view();
            plain.cache = nullptr;
            QPainter g(&expected);
            DrawCanvas2(plain, g, false, -200, 0, expected.width(), expected.height(), fit->scale);
        }
        DrawCache cache;
        DrawDoc cached = f.view();
        cached.cache = &cache;
        for (int pass = 0; pass < 2; ++pass) // laid out, then kept
            EXPECT_TRUE(RemakeOffScrF(cached, canvas) == expected) << "pass " << pass;
        EXPECT_GT(cache.text.faceCount(), 0u);
    }
}

TEST(DrawGridTest, StripsOnAPictureAreThePixelsOfOnePixelLines)
{
    struct Case {
        qint64 pitchX, pitchY, multiplierX, multiplierY, ox, oy;
        QSize size;
    } cases[] = {
        {20, 20, 1, 1, 0, 0, {200, 120}},  {7, 9, 3, 2, 5, -13, {97, 61}}, {1, 1, 1, 1, 0, 0, {9, 7}},
        {20, 20, 1, 1, 40, 20, {40, 20}},  {50, 10, 1, 1, -7, 3, {300, 10}},
    };
    for (const Case &c : cases) {
        DrawSettings s;
        s.gridPitchX = c.pitchX;
        s.gridPitchY = c.pitchY;
        s.gridMultiplierX = c.multiplierX;
        s.gridMultiplierY = c.multiplierY;
        s.gridColour = 0x8090A0;
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            QImage strips(c.size + QSize(3, 3), format), lines(c.size + QSize(3, 3), format);
            strips.fill(QColor(250, 240, 230));
            lines.fill(QColor(250, 240, 230));
            {
                QPainter g(&strips);
                DrawCanvasGrid(s, g, c.size, c.ox, c.oy);
            }
            {
                // The grid as one-pixel cosmetic lines.
                QPainter g(&lines);
                g.setPen(QPen(gClrItoC(s.gridColour), 0));
                const qint64 stepX = c.pitchX * c.multiplierX, stepY = c.pitchY * c.multiplierY;
                const qint64 w = c.size.width(), h = c.size.height();
                for (qint64 y = DrawCanvasGrid999(stepY, c.oy); DrawCanvasGrid999(stepX, c.ox) <= w && y <= h; y += stepY)
                    g.drawLine(QPoint(0, int(y)), QPoint(int(w), int(y)));
                for (qint64 x = DrawCanvasGrid999(stepX, c.ox); x <= w; x += stepX)
                    g.drawLine(QPoint(int(x), 0), QPoint(int(x), int(h)));
            }
            EXPECT_TRUE(strips == lines) << c.pitchX << "x" << c.multiplierX << " at " << c.ox << "," << c.oy
                                         << " format " << int(format);
        }
    }
}

// The screen's pass (background and grid written into the picture, then the objects) against
// the painter's pass over every record, for sheets, grids, colours and formats; pictures it
// cannot write are left to the painter.
TEST(DrawScreenTest, PicturesWithTheBackgroundWrittenInAreThoseThePainterPaints)
{
    struct Case {
        const char *what;
        bool unbounded, grid;
        qint64 pitchX, pitchY, multiplierX, multiplierY, minX, minY, dx, dy;
        QImage::Format format;
        bool written; // the background goes straight into the pixels
    } cases[] = {
        {"unbounded, grid", true, true, 20, 20, 1, 1, 0, 0, 0, 0, QImage::Format_RGB32, true},
        {"unbounded, scrolled before 0", true, true, 20, 20, 1, 1, 0, 0, -53, -31, QImage::Format_RGB32, true},
        {"unbounded, odd steps", true, true, 7, 9, 3, 2, 0, 0, 137, 91, QImage::Format_ARGB32_Premultiplied, true},
        {"fixed sheet off the origin", false, true, 20, 10, 1, 1, -35, 12, 40, 7, QImage::Format_RGB32, true},
        {"first column on the right edge", true, true, 400, 20, 1, 1, 0, 0, 0, 0, QImage::Format_RGB32, true},
        {"first column past the edge", true, true, 401, 20, 1, 1, 0, 0, 0, 0, QImage::Format_RGB32, true},
        {"no step", true, true, 0, 20, 1, 1, 0, 0, 5, 5, QImage::Format_RGB32, true},
        {"steps beyond the numbers", true, true, qint64(1) << 62, qint64(1) << 61, 3, 5, 0, 0, -5, -7,
         QImage::Format_RGB32, true},
        {"grid off", true, false, 20, 20, 1, 1, 0, 0, 11, 13, QImage::Format_RGB32, true},
        {"format left to the painter", true, true, 20, 20, 1, 1, 0, 0, 3, 3, QImage::Format_RGB888, false},
    };
    for (const Case &c : cases) {
        for (const bool followWindow : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (followWindow ? ", window colour" : ""));
            DrawFixture f = showcase();
            DrawSettings &s = f.doc.settings;
            s.unbounded = c.unbounded;
            s.gridPitchX = c.pitchX;
            s.gridPitchY = c.pitchY;
            s.gridMultiplierX = c.multiplierX;
            s.gridMultiplierY = c.multiplierY;
            s.minX = c.minX;
            s.minY = c.minY;
            s.gridColour = 0x8090A0;
            s.documentBackground = 0xFFFFF0;
            s.windowBackground = 0x203040;
            s.followWindow = s.textFollowsDocument = followWindow;

            QImage junk(400, 260, c.format);
            junk.fill(QColor(1, 2, 3));
            QImage probe = junk;
            EXPECT_EQ(fillViewBackground(probe, s, c.grid, c.minX + c.dx, c.minY + c.dy), c.written);
            if (!c.written)
                EXPECT_TRUE(probe == junk);

            QImage expected = junk;
            {
                DrawDoc plain = f.view();
                QPainter g(&expected);
                DrawCanvas2(plain, g, c.grid, c.minX + c.dx, c.minY + c.dy, expected.width(), expected.height(), 1.0);
            }
            DrawCache cache;
            DrawDoc cached = f.view();
            cached.cache = &cache;
            QImage screen = junk;
            DrawCanvas999(cached, screen, c.grid, c.dx, c.dy);
            EXPECT_TRUE(screen == expected);
        }
    }

    // A picture of another pixel ratio is left to the painter too.
    DrawSettings s;
    QImage hiDpi(40, 30, QImage::Format_RGB32);
    hiDpi.setDevicePixelRatio(2.0);
    EXPECT_FALSE(fillViewBackground(hiDpi, s, true, 0, 0));
}

} // namespace

namespace {

// A pass told to stop draws no more objects over its background: a preview nobody will take
// ends between objects.
TEST(DrawStopTest, APassToldToStopDrawsNoMoreObjects)
{
    struct Case {
        const char *what;
        std::function<void(DrawFixture &)> add;
    };
    const std::vector<Case> cases = {
        {"a text card", [](DrawFixture &f) { f.card("text", 10, 10, 120, 80, 0x3050C0); }},
        {"a filled figure", [](DrawFixture &f) { f.figure("rect", 20, 20, 150, 120, 1, 0xC03030, 0x30C030); }},
        {"a line", [](DrawFixture &f) { f.figure("line", 0, 0, 190, 190, 4, 0xC03030); }},
    };
    const auto draw = [](const DrawDoc &doc) {
        QImage picture = solidPicture(200, 200, Qt::white);
        QPainter g(&picture);
        DrawCanvas2(doc, g, false, 0, 0, 200, 200, 1.0);
        return picture;
    };
    DrawFixture empty;
    const QImage background = draw(empty.view());
    for (const Case &c : cases) {
        for (const bool cached : {false, true}) {
            DrawFixture f;
            c.add(f);
            DrawCache cache;
            f.doc.cache = cached ? &cache : nullptr;
            ASSERT_NE(draw(f.view()), background) << c.what;
            QPromise<void> stopped;
            stopped.future().cancel();
            const TaskStop stop(stopped);
            f.doc.stop = &stop;
            EXPECT_EQ(draw(f.view()), background) << c.what << (cached ? ", cached" : "");
        }
    }
}

} // namespace
