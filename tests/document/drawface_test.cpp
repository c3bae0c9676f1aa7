// Card faces kept as pictures: a pass that copies them paints the pixels of a pass that keeps
// nothing, whatever changed the card since its picture was made, and pictures are made only
// where copying them gives those pixels.
#include "document/archive/attributedarchive.h"
#include "document/draw/drawcache.h"
#include "document/draw/drawcanvas.h"

#include "drawfixture.h"

#include <QPainter>
#include <QPainterPath>
#include <QBuffer>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <functional>

using namespace pinloft;
using namespace pinloft::test;

namespace {

// Opaque cards of every face that keeps a picture, a transparent one and one whose styled
// background is black (0: not filled), some across the view's edges.
DrawFixture faceCards()
{
    DrawFixture f;
    f.card("text", 10, 10, 160, 70, 0xFFFFE0).item = QStringLiteral("plain text card\nsecond line that wraps around");
    ItemRecord &styled = f.card("text", 190, 20, 110, 150, 0xE0F0FF);
    styled.itemA = EncodeNSData(AttributedString(QStringLiteral("縦書きのカード 12 ab")), 0);
    styled.uflg = 1;
    ItemRecord &horizontal = f.card("text", 20, 100, 150, 60, 0xFFFFFF);
    horizontal.itemA = EncodeNSData(AttributedString(QStringLiteral("横書きのカード")), 0);
    f.card("textFile", 310, 30, 120, 60, 0xF0FFF0).item = QStringLiteral("a linked text file");
    ItemRecord &child = f.card("child", 300, 150, 150, 80, 0xFFFFC0);
    child.path = QStringLiteral("/tmp/child.pinloft");
    child.item = QStringLiteral("child caption");
    child.frame = 1;
    f.card("webFile", 150, 180, 140, 50, -1).item = QStringLiteral("https://example.org/");
    ItemRecord &dark = f.card("text", 60, 200, 80, 40, 0);
    dark.itemA = EncodeNSData(AttributedString(QStringLiteral("dark")), 0);
    f.card("webFile", -30, -10, 120, 50, 0xFFFFFF).item = QStringLiteral("across the corner");
    return f;
}

QImage paintOn(QImage image, const DrawDoc &doc, qint64 x, qint64 y, double scale)
{
    QPainter g(&image);
    DrawCanvas2(doc, g, false, x, y, image.width(), image.height(), scale);
    return image;
}

QImage canvas(QImage::Format format = QImage::Format_RGB32)
{
    QImage image(420, 260, format);
    image.fill(QColor(1, 2, 3));
    return image;
}

// Two passes through the cache (faces made, then copied) against a pass without it.
void expectKeptFacesPaintAlike(DrawFixture &f, DrawCache &cache, const char *stage,
                               QImage::Format format = QImage::Format_RGB32)
{
    SCOPED_TRACE(stage);
    struct View {
        qint64 x, y;
        double scale;
    } views[] = {{0, 0, 1.0}, {-40, -25, 1.0}, {0, 0, 0.75}, {-20, 0, 1.5}, {15, 35, 1.0}};
    // The last view is at the scale of the first: the next call starts with the faces this one
    // kept, so a face that missed a change would show.
    for (const View &v : views) {
        DrawDoc plain = f.view();
        plain.cache = nullptr;
        const QImage expected = paintOn(canvas(format), plain, v.x, v.y, v.scale);
        DrawDoc cached = f.view();
        cached.cache = &cache;
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_TRUE(paintOn(canvas(format), cached, v.x, v.y, v.scale) == expected)
                << "view " << v.x << "," << v.y << " x" << v.scale << " pass " << pass;
    }
}

TEST(DrawFaceTest, KeptFacesFollowEveryChangeOfTheirCards)
{
    const DrawChange changes[] = {
        {"plain text edited", [](DrawFixture &f) { f.items[1].item = QStringLiteral("edited text"); }},
        {"styled text edited",
         [](DrawFixture &f) { f.items[3].itemA = EncodeNSData(AttributedString(QStringLiteral("書き換えた")), 0); }},
        {"background colour", [](DrawFixture &f) { f.items[1].bkclr = 0xC0E0FF; }},
        {"to a transparent background", [](DrawFixture &f) { f.items[4].bkclr = -1; }},
        {"to an opaque background", [](DrawFixture &f) { f.items[6].bkclr = 0xFFD0D0; }},
        {"writing mode", [](DrawFixture &f) { f.items[2].uflg = 0; }},
        {"frame", [](DrawFixture &f) { f.items[1].frame = 1; }},
        {"resized", [](DrawFixture &f) { f.items[3].w = 90; }},
        {"moved", [](DrawFixture &f) { f.items[5].x = 40; }},
        {"link path", [](DrawFixture &f) { f.items[5].path = QStringLiteral("/tmp/other.pinloft"); }},
        {"deleted", [](DrawFixture &f) { f.items[2].kind = QStringLiteral("del"); }},
        {"document font size", [](DrawFixture &f) { f.doc.settings.fontSize = 16; }},
        {"document font", [](DrawFixture &f) { f.doc.settings.fontName = QStringLiteral("DejaVu Serif"); }},
        {"styles off", [](DrawFixture &f) { f.doc.settings.styled = false; }},
    };
    for (const DrawChange &change : changes)
        expectCacheFollowsChange(
            faceCards(), change,
            [](DrawFixture &f, DrawCache &cache, const char *stage) { expectKeptFacesPaintAlike(f, cache, stage); },
            [](const DrawCache &cache) { ASSERT_GT(cache.text.faceCount(), 0u) << "faces are kept"; });
}

TEST(DrawFaceTest, PicturesOfAnotherTargetFormatAreNotCopied)
{
    DrawFixture f = faceCards();
    DrawCache cache;
    expectKeptFacesPaintAlike(f, cache, "plain pixels");
    expectKeptFacesPaintAlike(f, cache, "premultiplied pixels", QImage::Format_ARGB32_Premultiplied);
    expectKeptFacesPaintAlike(f, cache, "plain pixels again");
}

TEST(DrawFaceTest, TheBudgetBoundsThePicturesAndTheRestArePainted)
{
    DrawFixture f = faceCards();
    DrawCache cache;
    // Room for about two faces of these cards.
    constexpr qint64 budget = 2 * 160 * 70 * 4;
    cache.text.setFaceBudget(budget);
    expectKeptFacesPaintAlike(f, cache, "small budget");
    EXPECT_GT(cache.text.faceCount(), 0u);
    EXPECT_LE(cache.text.faceBytes(), budget);
    cache.text.setFaceBudget(0);
    expectKeptFacesPaintAlike(f, cache, "no budget");
    for (int pass = 0; pass < int(CardTextCache::kRecentPasses) + 1; ++pass)
        cache.text.endPass();
    // Faces not drawn for long give up their room to new ones.
    cache.text.setFaceBudget(budget);
    f.items[1].item = QStringLiteral("made anew");
    expectKeptFacesPaintAlike(f, cache, "old faces given up");
    EXPECT_LE(cache.text.faceBytes(), budget);
}

// The documents on the screen share one budget: together they keep no more than it holds, the
// faces of a document not drawn for long make room for another's, and a closed document's
// faces give theirs back.
TEST(DrawFaceTest, DocumentsSharingABudgetKeepNoMoreThanItTogether)
{
    DrawFixture f = faceCards();
    constexpr qint64 limit = 3 * 160 * 70 * 4;
    FaceBudget budget(limit);
    DrawCache first;
    first.text.shareBudget(budget);
    expectKeptFacesPaintAlike(f, first, "first document");
    ASSERT_GT(first.text.faceCount(), 0u);
    for (quint64 pass = 0; pass <= CardTextCache::kRecentPasses; ++pass)
        first.text.endPass();
    DrawCache second;
    second.text.shareBudget(budget);
    {
        DrawCache closed;
        closed.text.shareBudget(budget);
        expectKeptFacesPaintAlike(f, closed, "a document closed after");
        EXPECT_GT(closed.text.faceCount(), 0u);
    }
    expectKeptFacesPaintAlike(f, second, "second document");
    EXPECT_GT(second.text.faceCount(), 0u);
    EXPECT_LT(first.text.faceCount(), 2u * second.text.faceCount()) << "the first document's faces made room";
    EXPECT_EQ(budget.used(), first.text.faceBytes() + second.text.faceBytes());
    EXPECT_LE(budget.used(), limit);
}

TEST(DrawFaceTest, FacesKeepOnlyWhatDiffersFromTheBackground)
{
    DrawFixture f = faceCards();
    // Text against the box's right and bottom edges, and a face of blanks only.
    f.card("textFile", 20, 170, 40, 30, 0xFFF0F0).item = QStringLiteral("WWWWWWWWWW\nWWWWWWWWWW\nWWWWWWWWWW");
    f.card("textFile", 330, 220, 60, 30, 0xF0F0FF).item = QStringLiteral("      ");
    DrawCache cache;
    expectKeptFacesPaintAlike(f, cache, "edges and blanks");

    // Short captions in large boxes keep small pictures.
    DrawFixture captions;
    for (int i = 0; i < 3; ++i)
        captions.card("textFile", 30 + 125 * i, 60, 120, 100, 0xFFFFE0).item = QStringLiteral("ab");
    DrawCache small;
    expectKeptFacesPaintAlike(captions, small, "short captions");
    ASSERT_EQ(small.text.faceCount(), 3u);
    EXPECT_LT(small.text.faceBytes(), 3 * 120 * 100 * 4 / 4) << "the pictures hold the text, not the whole boxes";
}

// Enough cards of every text face for the faces to be made ahead of the pass on several
// threads: they paint as the pass would, kept or, without room, for their pass only.
TEST(DrawFaceTest, FacesMadeAheadOnOtherThreadsPaintAlike)
{
    DrawFixture f;
    const char *kinds[] = {"text", "textFile", "webFile", "child", "mailFile", "binder"};
    for (int i = 0; i < 48; ++i) {
        ItemRecord &card = f.card(QString::fromLatin1(kinds[i % 6]), 5 + 100 * (i % 4), 5 + 42 * (i / 4 % 6), 90, 40,
                                  0xF0F0F0 - 0x030201 * i);
        card.item = QStringLiteral("カード %1\nsecond line").arg(i);
        card.path = QStringLiteral("/tmp/card%1").arg(i);
        // Locked cards are drawn, and their faces made, before the others.
        card.locked = i % 5 == 1;
        if (i % 6 == 0) {
            card.itemA = EncodeNSData(AttributedString(QStringLiteral("縦 %1 card").arg(i)), 0);
            card.uflg = i % 12 == 0 ? 1 : 0;
        }
    }
    DrawCache cache;
    expectKeptFacesPaintAlike(f, cache, "made ahead");
    EXPECT_GE(cache.text.faceCount(), 24u);
    f.items[7].item = QStringLiteral("edited after its face was made");
    expectKeptFacesPaintAlike(f, cache, "one edited");

    DrawCache noRoom;
    noRoom.text.setFaceBudget(0);
    expectKeptFacesPaintAlike(f, noRoom, "no room");
    EXPECT_EQ(noRoom.text.faceCount(), 0u);
}

// Each thread paints the faces it makes one after another on a picture of its own, from its
// corner: large faces and small ones after them, blank and full, opaque and see-through, in
// either pixel format, paint as the pass that keeps nothing does, while the pass draws the
// cards whose faces are ready.
TEST(DrawFaceTest, FacesMadeOneAfterAnotherOnAThreadsPicturePaintAlike)
{
    DrawFixture f;
    f.doc.settings.unbounded = true;
    const QSize sizes[] = {{200, 110}, {24, 18}, {130, 30}, {40, 90}, {9, 9}};
    const QString texts[] = {QStringLiteral("WWWW WWWW WWWW\nWWWW WWWW"), QString(), QStringLiteral("   "),
                             QStringLiteral("カード\n\n三行目"), QStringLiteral("a")};
    for (int i = 0; i < 60; ++i) {
        const QSize size = sizes[i % 5];
        ItemRecord &card = f.card(i % 3 ? QStringLiteral("textFile") : QStringLiteral("text"), 5 + 71 * (i % 6),
                                  5 + 43 * (i / 6), size.width(), size.height(),
                                  i % 4 == 0 ? -1 : 0xF8F0E0 - 0x010203 * i);
        card.item = texts[(i / 5 + i) % 5];
    }
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(int(format));
        DrawCache cache;
        for (const double scale : {1.0, 0.5, 1.0}) {
            QImage expected = canvas(format);
            DrawDoc plain = f.view();
            plain.cache = nullptr;
            DrawCanvasScreen(plain, expected, false, -10, 0, scale);
            DrawDoc cached = f.view();
            cached.cache = &cache;
            for (int pass = 0; pass < 2; ++pass) {
                QImage screen = canvas(format);
                DrawCanvasScreen(cached, screen, false, -10, 0, scale);
                EXPECT_TRUE(screen == expected) << "scale " << scale << " pass " << pass;
            }
        }
        EXPECT_GE(cache.text.faceCount(), 20u);
    }
}

// Faces serve only targets where a copy gives the pixels of painting: a clip of whole pixels
// (a redrawn area) cuts a copied face as it cuts the painted text; the others paint directly.
TEST(DrawFaceTest, TargetsThatCopiesCouldChangeAreAlwaysPaintedDirectly)
{
    struct Target {
        const char *what;
        std::function<void(QPainter &)> prepare;
        QImage::Format format;
        bool copied = false;
    } targets[] = {
        {"clipped to whole pixels", [](QPainter &g) { g.setClipRect(QRect(30, 20, 200, 150)); }, QImage::Format_RGB32,
         true},
        {"half-pixel offset", [](QPainter &g) { g.translate(0.5, 0.25); }, QImage::Format_RGB32},
        {"scaled painter", [](QPainter &g) { g.scale(1.25, 1.25); }, QImage::Format_RGB32},
        {"clipped to an ellipse", [](QPainter &g) {
             QPainterPath ellipse;
             ellipse.addEllipse(QRectF(30, 20, 200, 150));
             g.setClipPath(ellipse);
         }, QImage::Format_RGB32},
        {"clipped at fractions of a pixel", [](QPainter &g) { g.setClipRect(QRectF(30.5, 20.25, 200, 150)); },
         QImage::Format_RGB32},
        {"half opacity", [](QPainter &g) { g.setOpacity(0.5); }, QImage::Format_RGB32},
        {"16-bit pixels", [](QPainter &) {}, QImage::Format_RGB16},
    };
    for (const Target &t : targets) {
        SCOPED_TRACE(t.what);
        DrawFixture f = faceCards();
        DrawCache cache;
        const auto paint = [&](DrawCache *kept) {
            QImage image = canvas(t.format);
            QPainter g(&image);
            t.prepare(g);
            DrawDoc doc = f.view();
            doc.cache = kept;
            DrawCanvas2(doc, g, false, 0, 0, image.width(), image.height(), 1.0);
            g.end();
            return image;
        };
        const QImage expected = paint(nullptr);
        EXPECT_TRUE(paint(&cache) == expected);
        EXPECT_TRUE(paint(&cache) == expected); // from the kept faces where there are
        EXPECT_EQ(cache.text.faceCount() > 0, t.copied);
    }

    // PDF (and paper) keeps its vectors.
    DrawFixture f = faceCards();
    DrawCache cache;
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        QPainter g(&writer);
        DrawDoc doc = f.view();
        doc.cache = &cache;
        doc.printing = true;
        DrawCanvas2(doc, g, false, 0, 0, 420, 260, 1.0);
    }
    EXPECT_EQ(cache.text.faceCount(), 0u);
    EXPECT_GT(cache.text.size(), 0u);
}

} // namespace
