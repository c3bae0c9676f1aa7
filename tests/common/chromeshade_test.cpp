#include "common/chromeshade.h"

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

QPalette paletteOf(QColor base, QColor text)
{
    QPalette p;
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    return p;
}

} // namespace

// The chrome's designed greys under the default light palette stay what they were; under a
// dark one they become dark, the darkest designed grey the lightest.
TEST(ChromeShade, DesignedGreysFollowThePalette)
{
    const QPalette light = paletteOf(Qt::white, Qt::black);
    for (int g : {0, 85, 127, 171, 191, 231, 255})
        EXPECT_EQ(chromeShade(QColor(g, g, g), light), QColor(g, g, g)) << g;

    const QPalette dark = paletteOf(QColor(0x20, 0x20, 0x20), QColor(0xf0, 0xf0, 0xf0));
    EXPECT_EQ(chromeShade(Qt::white, dark), QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(chromeShade(Qt::black, dark), QColor(0xf0, 0xf0, 0xf0));
    const int strip = qGray(chromeShade(QColor(191, 191, 191), dark).rgb());
    const int text = qGray(chromeShade(QColor(85, 85, 85), dark).rgb());
    EXPECT_LT(strip, 128);
    EXPECT_GT(text, strip + 80); // the titles stay readable on the strip
}

TEST(ChromeShade, AGlyphTakesTheColourAndKeepsItsShape)
{
    QImage glyph(4, 1, QImage::Format_ARGB32);
    glyph.setPixel(0, 0, qRgba(60, 60, 60, 255));
    glyph.setPixel(1, 0, qRgba(0, 0, 0, 0));
    glyph.setPixel(2, 0, qRgba(60, 60, 60, 255));
    glyph.setPixel(3, 0, qRgba(0, 0, 0, 0));
    const QImage tinted = tintedGlyph(glyph, QColor(250, 240, 230)).convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(tinted.pixel(x, 0), x % 2 == 0 ? qRgba(250, 240, 230, 255) : qRgba(0, 0, 0, 0)) << x;
}
