// Cards with a see-through background on a screen picture keep their painted faces together
// with the background and grid beneath them: a pass that copies such a face paints the pixels
// of a pass that keeps nothing, whatever moved beneath the card or changed the grid.
#include "document/archive/attributedarchive.h"
#include "document/draw/drawcache.h"
#include "document/draw/drawcanvas.h"

#include "drawfixture.h"

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {

// See-through cards (plain, styled, styled on a black background that is not painted) alone on
// the grid, one over an opaque card, one over a filled figure and one under whose box a locked
// card of a later number lies, which is drawn before it.
DrawFixture seeThroughCards()
{
    DrawFixture f;
    // The default grid, 20 pixels apart, on an unbounded sheet.
    f.doc.settings.unbounded = true;
    f.doc.settings.documentBackground = 0xFFFFF0;
    f.card("webFile", 30, 20, 150, 50, -1).item = QStringLiteral("https://example.org/ a see-through card");
    f.card("text", 200, 30, 120, 60, -1).itemA =
        EncodeNSData(AttributedString(QStringLiteral("透けて見えるカード")), 0);
    f.card("text", 40, 90, 100, 40, 0).itemA = EncodeNSData(AttributedString(QStringLiteral("black, unpainted")), 0);
    f.card("text", 40, 150, 160, 70, 0xD0E0FF).item = QStringLiteral("opaque beneath");
    f.card("textFile", 60, 170, 150, 50, -1).item = QStringLiteral("over the opaque card");
    f.figure("rect", 250, 120, 380, 200, 1, 0x202020, 0xC0FFC0);
    f.card("textFile", 260, 130, 100, 50, -1).item = QStringLiteral("over a filled figure");
    f.card("child", 330, 215, 80, 40, -2).item = QStringLiteral("under a locked card");
    f.card("text", 340, 225, 60, 25, 0xFFD0D0).locked = true;
    return f;
}

QImage junk()
{
    QImage image(420, 260, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    return image;
}

// Two passes through the cache (faces made, then copied) against a pass without it, along a
// few scroll positions, one of them cutting cards at the picture's top left.
void expectSeeThroughFacesPaintAlike(DrawFixture &f, DrawCache &cache, const char *stage)
{
    SCOPED_TRACE(stage);
    struct Scroll {
        qint64 dx, dy;
    } scrolls[] = {{0, 0}, {-13, -9}, {5, 3}, {0, 0}};
    for (const Scroll &at : scrolls) {
        DrawDoc plain = f.view();
        plain.cache = nullptr;
        QImage expected = junk();
        DrawCanvas999(plain, expected, true, at.dx, at.dy);
        DrawDoc cached = f.view();
        cached.cache = &cache;
        for (int pass = 0; pass < 2; ++pass) {
            QImage screen = junk();
            DrawCanvas999(cached, screen, true, at.dx, at.dy);
            EXPECT_TRUE(screen == expected) << "scroll " << at.dx << "," << at.dy << " pass " << pass;
        }
    }
}

TEST(DrawSeeThroughTest, KeptFacesFollowWhatLiesBeneathTheirCards)
{
    const DrawChange changes[] = {
        {"moved off the grid's step", [](DrawFixture &f) { f.items[1].x = 37; }},
        {"moved by whole steps", [](DrawFixture &f) { f.items[1].y = 60; }},
        {"moved onto an opaque card", [](DrawFixture &f) {
             f.items[2].x = 100;
             f.items[2].y = 160;
         }},
        {"opaque card moved away from beneath", [](DrawFixture &f) { f.items[4].x = 230; }},
        {"filled figure moved beneath", [](DrawFixture &f) {
             f.figures[1].x1 = 20;
             f.figures[1].y1 = 10;
             f.figures[1].x2 = 120;
             f.figures[1].y2 = 60;
         }},
        {"locked card unlocked", [](DrawFixture &f) { f.items[8].locked = false; }},
        {"made opaque", [](DrawFixture &f) { f.items[1].bkclr = 0xFFFFFF; }},
        {"text edited", [](DrawFixture &f) { f.items[1].item = QStringLiteral("edited"); }},
        {"document background", [](DrawFixture &f) { f.doc.settings.documentBackground = 0xF0FFFF; }},
        {"grid colour", [](DrawFixture &f) { f.doc.settings.gridColour = 0x404040; }},
        {"grid step", [](DrawFixture &f) { f.doc.settings.gridPitchX = 25; }},
        {"no grid step", [](DrawFixture &f) { f.doc.settings.gridPitchY = 0; }},
    };
    for (const DrawChange &change : changes)
        expectCacheFollowsChange(seeThroughCards(), change, expectSeeThroughFacesPaintAlike);
}

TEST(DrawSeeThroughTest, OnlyCardsOverThePlainViewKeepTheirFaces)
{
    DrawFixture f = seeThroughCards();
    DrawCache cache;
    DrawDoc cached = f.view();
    cached.cache = &cache;
    QImage screen = junk();
    DrawCanvas999(cached, screen, true, 0, 0);
    // The three see-through cards alone on the grid and the opaque card with text; not those
    // over another card or a figure.
    EXPECT_EQ(cache.text.faceCount(), 4u);
    EXPECT_FALSE(cache.underlay) << "nothing is left for passes on other targets";
}

} // namespace
