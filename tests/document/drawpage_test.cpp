#include "document/drawpage.h"

#include "document/page.h"
#include "document/pagedraw.h"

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
    ItemRecord card;
    card.kind = QStringLiteral("pict");
    card.x = 110;
    card.y = 110;
    card.w = 20;
    card.h = 20;
    card.bkclr = 0xFF0000;
    card.gno = 0;
    card.locked = false;
    page.pCItem.append(card);
    page.pCIcnt = 1;
    page.pGroup = {GroupRecord{std::nullopt, 0, true}};

    const DrawDoc doc = drawDocOf(page);
    EXPECT_TRUE(doc.settings.unbounded);
    EXPECT_EQ(doc.settings.minX, 100);
    EXPECT_EQ(doc.itemCount(), 1);

    installDrawCanvas2();
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter g(&image);
        page.DrawCanvas(g, 100, 100, 1.0, false);
    }
    setPageDrawer({});
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(15, 15), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(30, 5), QColor(0, 255, 0));
}
