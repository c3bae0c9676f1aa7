#include "document/page/printarea.h"

#include "common/printdialog.h"
#include "document/page/drawpage.h"
#include "document/export/htmlexportjob.h"
#include "document/export/pageview.h"
#include "exportfixture.h"

#include <QPageSize>
#include <QPainter>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {

// Paper 600 x 800 points, margins left 10, top 20, right 30, bottom 40.
QPageLayout testLayout()
{
    return QPageLayout(QPageSize(QSizeF(600, 800), QPageSize::Point, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(10, 20, 30, 40), QPageLayout::Point);
}

} // namespace

TEST(PrintAreaTest, PlacementBySizeMode)
{
    const QPageLayout layout = testLayout();
    EXPECT_EQ(sheetSizeMode(999, 0), SheetSizeMode::Unbounded);
    EXPECT_EQ(sheetSizeMode(0, 0), SheetSizeMode::PageSetupFirst);
    EXPECT_EQ(sheetSizeMode(2, 1), SheetSizeMode::OwnSize);

    // The sheet's own size and the unbounded sheet: a document point is the same paper point.
    for (const SheetSizeMode mode : {SheetSizeMode::OwnSize, SheetSizeMode::Unbounded}) {
        const PrintPlacement p = printPlacement(mode, 2000, 2000, layout);
        EXPECT_EQ(p.viewOnPaper, QRectF(10, 20, 560, 740));
        EXPECT_EQ(p.documentAtView, QPointF(10, 20));
        EXPECT_EQ(p.documentArea(), QRectF(10, 20, 560, 740));
    }
    // The sheet that took the printable area starts at its corner.
    const PrintPlacement first = printPlacement(SheetSizeMode::PageSetupFirst, 560, 740, layout);
    EXPECT_EQ(first.viewOnPaper, QRectF(10, 20, 560, 740));
    EXPECT_EQ(first.documentArea(), QRectF(0, 0, 560, 740));
}

TEST(PrintAreaTest, OverlayFollowsThePassAndRestoresThePainter)
{
    const PrintAreaOverlay overlay{QRectF(10, 20, 560, 740), QStringLiteral("名称未設定"), QStringLiteral("2024"),
                                   QStringLiteral("フッタ")};
    // A picture whose corner is the document point (-100, -50), as an unbounded board draws it.
    QImage image(700, 850, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    g.setPen(QColor(0, 0, 255));
    DrawCanvasPrintRect(overlay, g, -100, -50, 1.0);
    EXPECT_EQ(g.pen().color(), QColor(0, 0, 255));
    g.end();
    const QColor red(255, 0, 0);
    EXPECT_EQ(image.pixelColor(110, 70), red);
    EXPECT_EQ(image.pixelColor(110 + 559, 70 + 739), red);
    EXPECT_EQ(image.pixelColor(109, 69), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(110 + 560, 70), QColor(Qt::white));
    // Labels: title top left, date top right, footer at the bottom centre, all red.
    const auto redIn = [&](const QRect &r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 100)
                    return true;
        return false;
    };
    EXPECT_TRUE(redIn(QRect(118, 73, 40, 10)));
    EXPECT_TRUE(redIn(QRect(630, 73, 35, 10)));
    EXPECT_TRUE(redIn(QRect(360, 798, 40, 10)));
    EXPECT_FALSE(redIn(QRect(300, 300, 100, 100)));
}

TEST(PrintAreaTest, TheDocumentShowsTheOverlayOnlyOnTheBoard)
{
    gPrintDialog().printInfo = testLayout();
    ExportDoc d(560, 740);
    d.page.pPref[33] = 0;
    d.page.pPref[45] = 101;
    d.page.pPrefS[3] = QStringLiteral("フッタ");
    EXPECT_FALSE(drawDocOf(d.page, KeptDrawing::Used).printArea.has_value());
    d.page.pParea = true;
    const DrawDoc board = drawDocOf(d.page, KeptDrawing::Used);
    ASSERT_TRUE(board.printArea.has_value());
    EXPECT_EQ(board.printArea->area, QRectF(0, 0, 560, 740));
    EXPECT_EQ(board.printArea->title, QStringLiteral("名称未設定"));
    EXPECT_TRUE(board.printArea->date.isEmpty());
    EXPECT_EQ(board.printArea->footer, QStringLiteral("フッタ"));
    // Pages and export pictures leave the frame out.
    EXPECT_FALSE(PageSnapshot::of(d.page).drawDoc().pParea);
    const QImage picture = SaveExportHTML2(d.page);
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
    gPrintDialog().printInfo = defaultPageLayout();
}
