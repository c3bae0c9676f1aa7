/*
 * Checks the area a page's contents take up and the PDF page area derived from it. Areas are given
 * as left, top, right and bottom edges, and the content area starts from the origin, so it
 * stretches to reach objects but never shrinks away from 0, 0.
 */
#include "document/page/contentbounds.h"

#include "exportfixture.h"

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

TEST(ContentBoundsTest, TheOriginAndEveryObjectOfADrawableKind)
{
    ExportDoc d;
    EXPECT_EQ(SaveExportPDFNSX2(d.page), (DocArea{0, 0, 0, 0}));
    d.card(QStringLiteral("del"), -500, -500, 10, 10);
    EXPECT_EQ(SaveExportPDFNSX2(d.page), (DocArea{0, 0, 0, 0}));

    ExportDoc one;
    one.card(QStringLiteral("text"), 100, 50, 200, 80);
    EXPECT_EQ(SaveExportPDFNSX2(one.page), (DocArea{0, 0, 300, 130}));

    ExportDoc negative;
    // The right edge is -40 + 100 = 60 and the bottom -20 + 50 = 30.
    negative.card(QStringLiteral("binder"), -40, -20, 100, 50).gno = 9; // hidden groups count
    EXPECT_EQ(SaveExportPDFNSX2(negative.page), (DocArea{-40, -20, 60, 30}));

    ExportDoc line;
    // A figure takes two end points, not a size: 250, 20 and 10, 300.
    line.figure(QStringLiteral("lineTB"), 250, 20, 10, 300, 8); // pens and heads do not count
    EXPECT_EQ(SaveExportPDFNSX2(line.page), (DocArea{0, 0, 250, 300}));
}

TEST(ContentBoundsTest, PdfPageAreaIsTheSheetOrTheContentsAndNeverEmpty)
{
    ExportDoc fixed(800, 600);
    fixed.card(QStringLiteral("text"), 900, 900, 10, 10);
    EXPECT_EQ(pdfPageArea(fixed.page), (DocArea{0, 0, 800, 600}));

    ExportDoc unbounded(500, 400);
    // With this value the area follows the contents instead of the sheet.
    unbounded.page.pPref[5] = 999;
    EXPECT_EQ(pdfPageArea(unbounded.page), (DocArea{0, 0, 500, 400})); // empty: one sheet-sized page
    unbounded.figure(QStringLiteral("line"), -40, -20, -40, 580);
    // The line has no width; the right edge 0 comes from the origin.
    EXPECT_EQ(pdfPageArea(unbounded.page), (DocArea{-40, -20, 0, 580}));
    unbounded.card(QStringLiteral("pict"), 700, 10, 50, 50);
    EXPECT_EQ(pdfPageArea(unbounded.page), (DocArea{-40, -20, 750, 580}));
}
