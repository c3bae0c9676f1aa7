/*
 * Checks helpers that measure the printable area in whole points, mark entries of the window menu
 * and turn pictures into images. The menu actions are state kept between calls:
 * gSetWindowMenuItems registers the pair, then gWinMenuCheck marks one by number, 1 for the first
 * and 2 for the second, and clears both for the other numbers tried.
 */
#include "common/platformhelpers.h"

#include <QAction>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

using namespace pinloft;

TEST(PlatformHelpers, PaperSizeIsTruncated)
{
    // The margins take 36 from each side: 595.2 leaves 559.2, and 841.8 leaves 805.8, which
    // rounding would make 806.
    const QPageSize paper(QSizeF(595.2, 841.8), QPageSize::Point);
    const QPageLayout layout(paper, QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                             QPageLayout::Point);
    qint64 width = 0;
    qint64 height = 0;
    EXPECT_TRUE(gGetPaperSize(layout, width, height));
    EXPECT_EQ(width, 559);
    EXPECT_EQ(height, 805);

    const QPageLayout metric(QPageSize(QSizeF(210, 297), QPageSize::Millimeter),
                             QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                             QPageLayout::Millimeter);
    EXPECT_TRUE(gGetPaperSize(metric, width, height));
    EXPECT_EQ(width, 538);  // 190 mm = 538.58 points
    EXPECT_EQ(height, 785); // 277 mm = 785.20 points

    // Margins apply to the sheet as turned: left and right, 10 + 30, come off the long side, top
    // and bottom, 20 + 40, off the short one.
    const QPageLayout landscape(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                QMarginsF(10, 20, 30, 40), QPageLayout::Point);
    EXPECT_TRUE(gGetPaperSize(landscape, width, height));
    EXPECT_EQ(width, 801);  // 841.89 - 40
    EXPECT_EQ(height, 535); // 595.28 - 60
}

TEST(PlatformHelpers, WindowMenuCheckMarks)
{
    auto main = std::make_unique<QAction>("Pinloft II");
    auto find = std::make_unique<QAction>("ファイル検索");
    gWinMenuCheck(1); // nothing registered yet: no effect, no fault
    gSetWindowMenuItems(main.get(), find.get());

    gWinMenuCheck(2);
    EXPECT_FALSE(main->isChecked());
    EXPECT_TRUE(find->isChecked());
    gWinMenuCheck(1);
    EXPECT_TRUE(main->isChecked());
    EXPECT_FALSE(find->isChecked());
    for (qint64 other : {0, 3}) {
        gWinMenuCheck(other);
        EXPECT_FALSE(main->isChecked());
        EXPECT_FALSE(find->isChecked());
    }

    // Deleted while still registered: the helpers must notice it is gone instead of using a
    // dangling pointer.
    find.reset();
    EXPECT_EQ(WinFindF(), nullptr);
    gWinMenuCheck(2);
    EXPECT_FALSE(main->isChecked());
    // The registration would otherwise outlast main, which is deleted when this test ends.
    gSetWindowMenuItems(nullptr, nullptr);
}

TEST(PlatformHelpers, MenuOnStateImage)
{
    gSetMenuOnStateImage(nullptr, true);
    QAction item("Pinloft II");
    gSetMenuOnStateImage(&item, true);
    EXPECT_TRUE(item.isChecked());
    EXPECT_FALSE(item.icon().isNull());
    // Only the icon goes; the check mark stays.
    gSetMenuOnStateImage(&item, false);
    EXPECT_TRUE(item.isChecked());
    EXPECT_TRUE(item.icon().isNull());
}

TEST(PlatformHelpers, PictureFormat)
{
    QImage bitmap(10, 20, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    // Equal cache keys mean the bitmap is handed back as it is, not converted.
    EXPECT_EQ(gEvaluatePicFormat(bitmap).cacheKey(), bitmap.cacheKey());
    EXPECT_TRUE(gEvaluatePicFormat(QImage()).isNull());
    EXPECT_TRUE(gEvaluatePicFormat(QPicture()).isNull());

    QPicture drawing;
    {
        QPainter painter(&drawing);
        painter.fillRect(QRect(5, 5, 30, 40), Qt::blue);
    }
    const QImage image = gEvaluatePicFormat(drawing);
    EXPECT_EQ(image.width(), drawing.width());
    EXPECT_EQ(image.height(), drawing.height());
    EXPECT_EQ(image.logicalDpiX(), drawing.logicalDpiX());
    EXPECT_EQ(image.logicalDpiY(), drawing.logicalDpiY());
    // The drawing starts at (5, 5), but the image covers only its bounds, so blue runs from (0, 0)
    // to (29, 39).
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(29, 39), QColor(Qt::blue));
}
