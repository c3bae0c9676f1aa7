// One document with every kind of card and figure, drawn together. Set PINLOFT_DRAW_PNG to a
// file name to keep the picture for a look.
#include "document/draw/drawcanvas.h"

#include "drawfixture.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

// Only three pixels are checked, none of them on lettering, so a font change or a missing font
// does not fail the test. Cards take x, y, width and height; figures take two corner points.
TEST(DrawShowcaseTest, EveryKindOfCardAndFigure)
{
    DrawFixture f;
    DrawSettings &s = f.doc.settings;
    s.fontName = QStringLiteral("Noto Sans CJK JP");
    s.fontSize = 14;
    s.documentBackground = 0xF4F1E8;
    s.gridPitchX = s.gridPitchY = 20;
    f.doc.pGrid = true;

    f.card(QStringLiteral("text"), 20, 20, 180, 90, 0xFFFFCC).item = QStringLiteral("横書きのカード\nHorizontal text card");
    f.items.last().frame = 1;
    f.card(QStringLiteral("text"), 220, 20, 120, 150, 0xE0F0FF).item = QStringLiteral("縦書きのカード。右から左へ。");
    // Sets the text in columns that start at the right edge, where 0 would give rows.
    f.items.last().uflg = 1;
    f.items.last().frame = 1;
    f.card(QStringLiteral("textFile"), 360, 20, 200, 90, 0xFFFFFF).item =
        QStringLiteral("linked text file\nsecond line\nthird line\nfourth line is cut off");
    f.items.last().frame = 1;
    // A new QImage has undefined pixels, so the gradient must cover the whole rectangle.
    QImage picture(300, 200, QImage::Format_RGB32);
    {
        QLinearGradient gradient(0, 0, 300, 200);
        gradient.setColorAt(0, QColor(40, 120, 200));
        gradient.setColorAt(1, QColor(240, 180, 40));
        QPainter p(&picture);
        p.fillRect(picture.rect(), gradient);
    }
    f.card(QStringLiteral("pict"), 20, 140, 180, 120, 0xCCCCCC).setPict(picture); // cut at 100 %
    f.items.last().frame = 1;
    f.card(QStringLiteral("pictFile"), 360, 130, 200, 130, 0xFFD0D0).setPict(picture);
    // The 300 by 200 picture shrinks to 150 by 100 in a box of 200 by 130, which leaves room for
    // the background colour.
    f.items.last().scale = 50; // smaller than its box: background around it
    f.items.last().frame = 1;
    f.card(QStringLiteral("webFile"), 20, 290, 180, 40, 0xFFFFFF).item = QStringLiteral("https://example.com/");
    f.items.last().frame = 1;
    // A child card shows its path, a blank line and then the item text, so both are set.
    f.card(QStringLiteral("child"), 220, 290, 160, 80, 0xF0FFF0).path = QStringLiteral("/home/user/子ボード.pnlds");
    f.items.last().item = QStringLiteral("comment of the child");
    f.items.last().frame = 1;
    // A background of -1 lets the grid show through the card.
    f.card(QStringLiteral("binder"), 400, 290, 160, 80, -1).path = QStringLiteral("/home/user/binder");
    f.items.last().frame = 1;
    f.card(QStringLiteral("mailFile"), 20, 350, 180, 30, 0xFFFFFF).item = QStringLiteral("mailto:a@example.com");
    f.card(QStringLiteral("text"), 580, 20, 120, 60, 0xFFAAAA).item = QStringLiteral("locked, under the others");
    f.items.last().locked = true;

    f.figure(QStringLiteral("rect"), 570, 100, 700, 200, 2, 0x203060, 0xB0E0B0);
    f.figure(QStringLiteral("oval"), 580, 220, 700, 300, 3, 0x802020, 0xFFE0A0);
    f.figure(QStringLiteral("line"), 580, 330, 700, 330, 1, 0);
    f.figure(QStringLiteral("lineTE"), 580, 350, 700, 390, 2, 0xC00000);
    f.figure(QStringLiteral("lineTB"), 150, 110, 250, 200, 1, 0x0000C0);
    // With no fill colour passed, the cards inside this rectangle stay visible.
    f.figure(QStringLiteral("rect"), 10, 10, 720, 400, 1, 0x808080); // outline only, over every card

    QImage image(730, 410, QImage::Format_RGB32);
    {
        QPainter g(&image);
        // Offset 0 and scale 1.0 make document coordinates equal to image pixels, which the checks
        // below rely on. The block ends the painter before the image is saved and read.
        DrawCanvas2(f.view(), g, true, 0, 0, image.width(), image.height(), 1.0);
    }
    const QByteArray out = qgetenv("PINLOFT_DRAW_PNG");
    if (!out.isEmpty())
        image.save(QString::fromLocal8Bit(out));

    EXPECT_EQ(image.pixelColor(20, 20), QColor(0, 0, 0));          // a frame
    // This point lies well inside the first rectangle, clear of its two-pixel outline.
    EXPECT_EQ(image.pixelColor(600, 150), QColor(0xB0, 0xE0, 0xB0)); // a fill
    EXPECT_EQ(image.pixelColor(10, 200), QColor(0x80, 0x80, 0x80)); // the outline over all
}
