/*
 * Fills a Page by hand, with numbered preferences, one card and one group, and follows it into the
 * drawing pass. It first looks at the DrawDoc made from the page and then at pixels painted by
 * DrawCanvas, with and without the grid.
 */
#include "document/page/drawpage.h"

#include "document/page/page.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace pinloft;

TEST(DrawPageTest, DocumentsDrawThroughThePass)
{
    Page page;
    page.pPref[5] = 999;
    page.pPref[12] = 0x00FF00;
    page.pPref[29] = 100;
    page.pPref[30] = 100;
    page.pPref[41] = 10; // grid pitch and multiplier across and down
    page.pPref[42] = 10;
    page.pPref[43] = 1;
    page.pPref[44] = 1;
    ItemRecord card;
    card.kind = QStringLiteral("pict");
    card.x = 110;
    card.y = 110;
    card.w = 20;
    card.h = 20;
    card.bkclr = 0xFF0000;
    // Points at the group record set below at index 0, which must exist for the card to be shown.
    card.gno = 0;
    card.locked = false;
    page.pCItem.append(card);
    page.pCIcnt = 1;
    page.pGroup = {GroupRecord{std::nullopt, 0, true}};

    const DrawDoc doc = drawDocOf(page, KeptDrawing::Used);
    EXPECT_TRUE(doc.settings.unbounded);
    EXPECT_EQ(doc.settings.minX, 100);
    EXPECT_EQ(doc.itemCount(), 1);

    const auto draw = [&page](bool grid) {
        QImage image(60, 60, QImage::Format_RGB32);
        // Black is neither the sheet's nor the card's colour, so a spot left unpainted would show.
        image.fill(Qt::black);
        QPainter g(&image);
        page.DrawCanvas(g, 100, 100, 1.0, grid, KeptDrawing::Used);
        return image;
    };
    // The view starts at 100, 100, so the card covers 10 to 29 both ways: (15, 15) is card, (5, 5)
    // and (30, 5) are sheet.
    const QImage plain = draw(false);
    EXPECT_EQ(plain.pixelColor(5, 5), QColor(0, 255, 0));
    EXPECT_EQ(plain.pixelColor(15, 15), QColor(255, 0, 0));
    EXPECT_EQ(plain.pixelColor(30, 5), QColor(0, 255, 0));

    // The grid is the pass's own: some pixel of the sheet turns grid grey.
    const QImage gridded = draw(true);
    bool greyFound = false;
    for (int y = 0; y < gridded.height() && !greyFound; ++y)
        for (int x = 0; x < gridded.width() && !greyFound; ++x)
            greyFound = gridded.pixelColor(x, y) == QColor(0xBF, 0xBF, 0xBF);
    EXPECT_TRUE(greyFound);
}
