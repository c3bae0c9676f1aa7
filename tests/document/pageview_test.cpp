#include "document/export/pageview.h"

#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"
#include "document/page/printarea.h"
#include "drawfixture.h"
#include "exportfixture.h"

#include <QPageSize>
#include <QPainter>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

// The paper as a printer in full-page mode paints it.
QImage printedPaper(const Page &page, const QPageLayout &layout, const HeaderFooterTexts &texts = {})
{
    const QRectF paper = layout.fullRectPoints();
    QImage image(paper.size().toSize(), QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter g(&image);
    const PrintPlacement placement = printPlacement(page, layout);
    g.translate(placement.viewOnPaper.topLeft());
    DrawRect(g, PageSnapshot::of(page), PageViewFrame{placement.documentAtView, placement.viewOnPaper.size()}, texts);
    return image;
}

QImage pageOf(const Page &page, const QSizeF &size, const HeaderFooterTexts &texts = {})
{
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    QPainter g(&image);
    DrawRect(g, PageSnapshot::of(page), PageViewFrame{QPointF(0, 0), size}, texts);
    return image;
}

bool anyDark(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

bool anyNotWhite(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != kWhite)
                return true;
    return false;
}

QPageLayout layoutWithMargins(const QMarginsF &margins)
{
    return QPageLayout(QPageSize(QSizeF(300, 400), QPageSize::Point, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, margins, QPageLayout::Point);
}

} // namespace

// A document point lands on the same paper point, whatever the top and bottom margins.
TEST(PageViewTest, PrintedCardsKeepTheirPaperPlace)
{
    ExportDoc d(1000, 1000);
    d.card(QStringLiteral("pict"), 100, 100, 20, 20).setPict(solidPicture(20, 20, kRed));
    const QImage paper = printedPaper(d.page, layoutWithMargins(QMarginsF(10, 20, 10, 100)));
    EXPECT_EQ(paper.pixelColor(100, 100), kRed);
    EXPECT_EQ(paper.pixelColor(119, 119), kRed);
    EXPECT_EQ(paper.pixelColor(99, 99), kWhite);
    EXPECT_EQ(paper.pixelColor(120, 120), kWhite);
    // Nothing prints in the margins.
    EXPECT_EQ(paper.pixelColor(5, 5), kWhite);

    // A sheet that took the printable area starts at its corner.
    ExportDoc first(280, 280);
    first.page.pPref[33] = 0;
    first.page.pPref[12] = 0x00FF00;
    first.card(QStringLiteral("pict"), 0, 0, 20, 20).setPict(solidPicture(20, 20, kRed));
    const QImage sheet = printedPaper(first.page, layoutWithMargins(QMarginsF(10, 20, 10, 100)));
    EXPECT_EQ(sheet.pixelColor(10, 20), kRed);
    EXPECT_EQ(sheet.pixelColor(40, 40), QColor(0, 255, 0));
    EXPECT_EQ(sheet.pixelColor(9, 19), kWhite);
}

TEST(PageViewTest, HeaderAndFooterBands)
{
    ExportDoc d(300, 200);
    const QImage none = pageOf(d.page, QSizeF(300, 200));
    EXPECT_FALSE(anyDark(none, QRect(0, 0, 300, 200)));
    const QImage both = pageOf(d.page, QSizeF(300, 200), {QStringLiteral("左"), QStringLiteral("右"), QStringLiteral("下")});
    EXPECT_TRUE(anyDark(both, QRect(10, 3, 20, 12)));   // left header
    EXPECT_TRUE(anyDark(both, QRect(270, 3, 20, 12)));  // right header
    EXPECT_TRUE(anyDark(both, QRect(140, 182, 20, 12))); // footer, centred
    EXPECT_FALSE(anyDark(both, QRect(40, 30, 220, 140)));
    // The background fills the whole page.
    EXPECT_EQ(none.pixelColor(299, 199), kWhite);
}

TEST(PageViewTest, GridArrowheadsAndTextFallbacks)
{
    ExportDoc d(200, 200);
    d.page.pGrid = true;
    d.page.pPref[41] = 0; // a step of 0 draws no grid and ends
    EXPECT_FALSE(anyNotWhite(pageOf(d.page, QSizeF(200, 200)), QRect(0, 0, 200, 200)));
    d.page.pPref[41] = 50;
    const QImage grid = pageOf(d.page, QSizeF(200, 200));
    EXPECT_NE(grid.pixelColor(50, 10), kWhite);
    EXPECT_EQ(grid.pixelColor(25, 10), kWhite);
    d.page.pGrid = false;

    // A head of a line without length has no direction: none is drawn.
    d.figure(QStringLiteral("lineTB"), 100, 100, 100, 100, 1, 0);
    EXPECT_FALSE(anyNotWhite(pageOf(d.page, QSizeF(200, 200)), QRect(0, 0, 95, 200)));

    // A text card without styled text shows its plain text; so does styled text with styles off.
    d.card(QStringLiteral("text"), 10, 10, 80, 30, QStringLiteral("文字"));
    d.styledCard(10, 60, 80, 30, QStringLiteral("書式"));
    d.page.pPref[31] = 0;
    const QImage text = pageOf(d.page, QSizeF(200, 200));
    EXPECT_TRUE(anyDark(text, QRect(13, 13, 74, 24)));
    EXPECT_TRUE(anyDark(text, QRect(13, 63, 74, 24)));
}

TEST(PageViewTest, PagesLeaveOutCardBackgroundsWhenTheDocumentSaysSoAndDrawTheSnapshot)
{
    ExportDoc d(200, 100);
    d.page.pPref[34] = 1;
    d.card(QStringLiteral("text"), 0, 0, 100, 100, QString()).bkclr = 0xFF0000;
    d.card(QStringLiteral("webFile"), 100, 0, 100, 100, QString()).bkclr = 0xFF0000;
    const PageSnapshot snapshot = PageSnapshot::of(d.page);
    // The board keeps showing them.
    QImage board(200, 100, QImage::Format_RGB32);
    {
        QPainter g(&board);
        DrawCanvas2(drawDocOf(d.page, KeptDrawing::Used), g, false, 0, 0, 200, 100, 1.0);
    }
    EXPECT_EQ(board.pixelColor(50, 50), kRed);
    EXPECT_EQ(board.pixelColor(150, 50), kRed);

    // Changing the document after the snapshot changes nothing on its page.
    d.page.pCItem[1].kind = QStringLiteral("del");
    d.page.pPref[34] = 0;
    QImage page(200, 100, QImage::Format_RGB32);
    {
        QPainter g(&page);
        ImageDraw(g, snapshot, PageViewFrame{QPointF(0, 0), QSizeF(200, 100)});
    }
    EXPECT_EQ(page.pixelColor(50, 50), kWhite);
    EXPECT_EQ(page.pixelColor(150, 50), kWhite);
}
