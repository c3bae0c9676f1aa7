/*
 * Exports documents built in memory to PDF files and reads the files back with poppler's tools,
 * checking page sizes, text, fonts and pixels. The tests enter at three levels: the export command
 * with its file chooser, the calls that add pages to a PdfBook or write one file a document, and
 * PrintJob drawing snapshots on Qt's own PDF writer. Rendered pages are held against the board's
 * drawing, against Qt's plain output or against a white surround. The chooser's answer must be set
 * before an export by command, as no answer counts as a cancel.
 */
#include "document/export/pdfexport.h"

#include "common/appsettings.h"
#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"
#include "document/export/printjob.h"
#include "drawfixture.h"
#include "exportfixture.h"
#include "pdftextfixture.h"
#include "pagetesthost.h"
#include "support/testutil.h"
#include "support/treesnapshot.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace pinloft;
using namespace pinloft::test;

namespace {

// A report page: a title card, a vertical card, a picture, a filled rectangle under a card,
// an arrow and a framed link card.
ExportDoc reportDocument()
{
    // Figures are given by two corner or end points, cards by a corner and a size. The link card
    // covers (20, 220) to (140, 260), so it lies wholly on the rectangle from (10, 200) to (150,
    // 290).
    ExportDoc d(400, 300);
    d.figure(QStringLiteral("rect"), 10, 200, 150, 290, 2, 0x000080, 0xFFE0A0);
    d.styledCard(20, 30, 250, 40, QStringLiteral("横書きの見出し"));
    d.styledCard(330, 30, 40, 200, QStringLiteral("縦書きです"), 1);
    ItemRecord &picture = d.card(QStringLiteral("pict"), 200, 120, 80, 60);
    picture.setPict(solidPicture(80, 60, QColor(0, 0, 255)));
    ItemRecord &link = d.card(QStringLiteral("textFile"), 20, 220, 120, 40, QStringLiteral("リンク先の本文"));
    link.frame = 1;
    link.bkclr = 0xFFFFFF;
    d.figure(QStringLiteral("lineTE"), 40, 120, 180, 150, 2, 0xFF0000);
    return d;
}

QString extractedText(const QString &pdf)
{
    // Whitespace is dropped, since pdftotext breaks lines and spaces columns by layout. If the
    // tool fails the result is empty, and the checks for contained text fail with it.
    const std::optional<QByteArray> text = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    return text ? QString::fromUtf8(*text).remove(QRegularExpression(QStringLiteral("\\s"))) : QString();
}

// The board's own picture of the document at scale 1, without grid or overlay.
QImage boardPicture(const Page &page, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it needs a ground before anything is drawn.
    image.fill(Qt::white);
    QPainter g(&image);
    DrawCanvas2(drawDocOf(page, KeptDrawing::Used), g, false, 0, 0, w, h, 1.0);
    return image;
}

bool near(const QColor &a, const QColor &b)
{
    // Three steps a channel are let through for the rounding of colours on their way through the
    // PDF and its renderer.
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

double meanDifference(const QImage &a, const QImage &b)
{
    // Pictures of different sizes cannot be compared pixel by pixel and get the largest difference
    // there is, so the callers' thresholds fail. Two null pictures would have equal sizes and
    // divide by zero; callers make sure that at least one holds pixels.
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            // The mean over the three channels: a pixel 30 off in red alone adds 10.
            sum += (qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue())) / 3.0;
        }
    return sum / (a.width() * a.height());
}

class PdfExportTest : public ScriptedPageTest
{
protected:
    void SetUp() override
    {
        // The base is set up even when the test is then skipped, since TearDown runs after a skip
        // as well. Finding pdfinfo stands for the other poppler tools used here, and a skip in
        // SetUp keeps the test body from running.
        ScriptedPageTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
    }
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(PdfExportTest, DocumentPageHoldsEveryCardInReadingOrderAtTheSheetSize)
{
    ExportDoc d = reportDocument();
    // These two preferences put the document's name above the cards and the text 社外秘 below them,
    // as the reading order further down expects.
    d.page.pPref[45] = 101;
    d.page.pPrefS[3] = QStringLiteral("社外秘");
    // Chosen without a suffix; the export adds .pdf, and the file is looked for under that name
    // below.
    chooserAnswer = file(QStringLiteral("report"));
    SaveExportPDFNSX(d.page, QStringLiteral("週報.v2.pnlds"), nullptr);
    ASSERT_EQ(requests.size(), 1);
    // Only the last suffix is cut from the name, so the dot in 週報.v2 survives.
    EXPECT_EQ(requests[0].suggestedName, QStringLiteral("週報.v2"));
    EXPECT_EQ(requests[0].filter, QStringLiteral("application/pdf"));
    EXPECT_TRUE(ui->cautions.isEmpty());

    const QString pdf = file(QStringLiteral("report.pdf"));
    const std::optional<PdfInfo> info = pdfInfo(pdf);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pages, 1);
    ASSERT_EQ(info->sizes.size(), 1);
    EXPECT_EQ(info->sizes[0], QSizeF(400, 300));

    const QString text = extractedText(pdf);
    // The rows in reading order; the vertical card is a column of its own, read whole.
    EXPECT_TRUE(text.contains(QStringLiteral("縦書きです"))) << qPrintable(text);
    const QStringList order{QStringLiteral("週報.v2"), QStringLiteral("横書きの見出し"), QStringLiteral("リンク先の本文"),
                            QStringLiteral("社外秘")};
    // A missing part is found at -1, which is never greater than this start value, so it fails as
    // well. The furthest place reached is kept, so a part out of order does not loosen the check
    // on the next.
    qsizetype at = -1;
    for (const QString &part : order) {
        const qsizetype found = text.indexOf(part);
        EXPECT_GT(found, at) << qPrintable(part) << " in " << qPrintable(text);
        at = qMax(at, found);
    }
}

TEST_F(PdfExportTest, PageRenderedAt50DpiMatchesTheBoard)
{
    const ExportDoc d = reportDocument();
    chooserAnswer = file(QStringLiteral("plain.pdf"));
    SaveExportPDFNSX(d.page, QStringLiteral("plain"), nullptr);
    QImage page = pdfPicture(file(QStringLiteral("plain.pdf")), 50);
    ASSERT_FALSE(page.isNull());
    page = page.convertToFormat(QImage::Format_RGB32);
    // The board is brought to the page's pixel size for the comparison, so a wrong page size would
    // not show there. Width and height are therefore checked by themselves: 400 * 50 / 72 gives
    // about 278 pixels.
    const QImage board = boardPicture(d.page, 400, 300)
                             .scaled(page.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    EXPECT_NEAR(page.width(), 400 * 50 / 72.0, 1);
    EXPECT_NEAR(page.height(), 300 * 50 / 72.0, 1);
    // On a scale of 0 to 255, this leaves room for edges smoothed in two different ways.
    EXPECT_LT(meanDifference(page, board), 4.0);
    // The blue picture card sits where the board has it.
    EXPECT_TRUE(near(page.pixelColor(int(240 * 50.0 / 72), int(150 * 50.0 / 72)), QColor(0, 0, 255)));
}

TEST_F(PdfExportTest, UnboundedSheetsTakeTheirContentsAndEmptyOnesOneSheet)
{
    ExportDoc d(300, 200);
    // 999 makes the sheet unbounded: the page takes its size from the cards, or from the sheet's
    // 300 x 200 when there are none.
    d.page.pPref[5] = 999;
    chooserAnswer = file(QStringLiteral("empty.pdf"));
    SaveExportPDFNSX(d.page, QStringLiteral("空"), nullptr);
    std::optional<PdfInfo> info = pdfInfo(file(QStringLiteral("empty.pdf")));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pages, 1);
    EXPECT_EQ(info->sizes.value(0), QSizeF(300, 200));

    ItemRecord &corner = d.card(QStringLiteral("pict"), -40, -20, 20, 20);
    corner.setPict(solidPicture(20, 20, QColor(255, 0, 0)));
    d.card(QStringLiteral("text"), 500, 100, 60, 30, QStringLiteral("遠く"));
    chooserAnswer = file(QStringLiteral("wide.pdf"));
    SaveExportPDFNSX(d.page, QStringLiteral("広い"), nullptr);
    info = pdfInfo(file(QStringLiteral("wide.pdf")));
    ASSERT_TRUE(info.has_value());
    // From the picture's corner (-40, -20) to the text card's far corner (560, 130): 560 + 40 =
    // 600 wide and 130 + 20 = 150 high.
    EXPECT_EQ(info->sizes.value(0), QSizeF(600, 150));
    // At 72 DPI a pixel is a point, so (2, 2) falls well inside the 20 x 20 red card.
    const QImage page = pdfPicture(file(QStringLiteral("wide.pdf")), 72);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(near(page.pixelColor(2, 2), QColor(255, 0, 0))); // the card at (-40, -20) is the page's corner
    EXPECT_TRUE(extractedText(file(QStringLiteral("wide.pdf"))).contains(QStringLiteral("遠く")));
}

TEST_F(PdfExportTest, CancelWritesNothingAndAFailedWriteIsReported)
{
    const ExportDoc d = reportDocument();
    // No answer has been set yet, which is how the chooser reports a cancel.
    SaveExportPDFNSX(d.page, QStringLiteral("x"), nullptr);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // The parent folders do not exist and the export does not make them, so the write fails.
    chooserAnswer = file(QStringLiteral("no/such/folder/x.pdf"));
    SaveExportPDFNSX(d.page, QStringLiteral("x"), nullptr);
    // The cancelled export raised no message, so the only one is the failure's.
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("PDFファイルを書き出せませんでした。"));
    EXPECT_FALSE(ui->cautions[0].explanation.isEmpty());
}

TEST_F(PdfExportTest, ALinkAtTheChosenNameIsReplacedNotFollowed)
{
    const ExportDoc d = reportDocument();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(writeFile(elsewhere.filePath(QStringLiteral("victim.pdf")), "victim"));
    // Taken before the export, so that both a changed target and a new file beside it would show.
    const auto untouched = treeSnapshot(elsewhere.path());
    chooserAnswer = file(QStringLiteral("x.pdf"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("victim.pdf")), *chooserAnswer));
    SaveExportPDFNSX(d.page, QStringLiteral("x"), nullptr);
    EXPECT_TRUE(ui->cautions.isEmpty());
    // Following the link would leave it in place and put the PDF into the file in the other
    // folder.
    EXPECT_FALSE(QFileInfo(*chooserAnswer).isSymLink());
    EXPECT_TRUE(readFile(*chooserAnswer).startsWith("%PDF"));
    EXPECT_EQ(treeSnapshot(elsewhere.path()), untouched);
}

TEST_F(PdfExportTest, BinderDocumentsGoIntoOneFileEachAtItsOwnSize)
{
    // The settings are shared by the whole process; the defaults keep an earlier test's values out
    // of this one.
    gAppSettings() = AppSettings{};
    ExportDoc first = reportDocument();
    ExportDoc second(200, 500);
    second.styledCard(10, 10, 150, 40, QStringLiteral("二枚目"));
    ExportDoc missing;
    // A document to be read from a file that is not there. It is added with the flag true, while
    // the two built in memory pass false and are drawn as they stand.
    missing.page.pIdxPath = file(QStringLiteral("gone.pnlds"));

    QFile out(file(QStringLiteral("binder.pdf")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    {
        // The block ends the book's life before the file it writes to is closed.
        PdfBook book(&out, QStringLiteral("バインダ"));
        EXPECT_TRUE(InitAppBinderPDF(book, first.page, false, {QStringLiteral("1枚目"), QString(), QString()}));
        EXPECT_FALSE(InitAppBinderPDF(book, missing.page, true, {}));
        EXPECT_TRUE(InitAppBinderPDF(book, second.page, false, {QString(), QString(), QStringLiteral("- 2 -")}));
        // The document that could not be loaded leaves no page behind and does not spoil the book
        // for the one after it.
        EXPECT_EQ(book.pageCount(), 2);
        EXPECT_TRUE(book.finish());
    }
    out.close();
    const std::optional<PdfInfo> info = pdfInfo(out.fileName());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pages, 2);
    EXPECT_EQ(info->sizes, (QList<QSizeF>{QSizeF(400, 300), QSizeF(200, 500)}));
    const QString text = extractedText(out.fileName());
    // The first text is the header of page 1, the second the card on page 2, so the pages follow
    // the order of the calls.
    EXPECT_LT(text.indexOf(QStringLiteral("1枚目")), text.indexOf(QStringLiteral("二枚目")));
    EXPECT_TRUE(text.contains(QStringLiteral("-2-")));
}

TEST_F(PdfExportTest, BinderHtmlPdfModeWritesOneFilePerDocument)
{
    ExportDoc d = reportDocument();
    // Turns on the name at the head of the page, which is taken from pDoc less its folder and last
    // suffix: 計画.final.
    d.page.pPref[45] = 1;
    d.page.pDoc = file(QStringLiteral("計画.final.pnlds"));
    const DocumentPdfResult written = InitAppBinderHTMLPDF(d.page, file(QStringLiteral("p0007.pdf")), 7, 9, false);
    EXPECT_EQ(written.status, DocumentPdfResult::Written);
    const QString text = extractedText(file(QStringLiteral("p0007.pdf")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("計画.final"))) << qPrintable(text);

    ExportDoc gone;
    gone.page.pIdxPath = file(QStringLiteral("gone.pnlds"));
    // A document that cannot be read is told apart from a file that cannot be written, and it
    // leaves no file.
    EXPECT_EQ(InitAppBinderHTMLPDF(gone.page, file(QStringLiteral("p0008.pdf")), 8, 9, true).status,
              DocumentPdfResult::NotLoaded);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("p0008.pdf"))));
    // The folder does not exist; the reason for the failure comes back in detail.
    const DocumentPdfResult failed = InitAppBinderHTMLPDF(d.page, file(QStringLiteral("none/p0009.pdf")), 9, 9, false);
    EXPECT_EQ(failed.status, DocumentPdfResult::WriteFailed);
    EXPECT_FALSE(failed.detail.isEmpty());
}

TEST_F(PdfExportTest, AVerticalCardIsSetInItsOwnFamilyAlone)
{
    // Punctuation with vertical presentation forms that IPAGothic lacks and Noto has: the
    // forms a family lacks are drawn by turning or shifting its own glyphs instead.
    const QString text = QStringLiteral("縦書き、です。「ABC」（かっこ）！？…ー123");
    for (const char *name : {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP"}) {
        const QString family = QString::fromUtf8(name);
        // Without the family Qt would put another in its place, and the test would measure that
        // one.
        if (!QFontDatabase::hasFamily(family))
            continue;
        ExportDoc d(300, 300);
        d.page.pPrefS[1] = family;
        ItemRecord &card = d.card(QStringLiteral("text"), 200, 10, 60, 280, text);
        // Vertical setting is given twice, on the card and in the last argument of the styled
        // text.
        card.uflg = 1;
        card.itemA = EncodeNSData(gAttrStringGenWithParam(text, family, 14, QColor(0, 0, 0), kDefaultParagraph, 1), 0);
        const QString pdf = file(family + QStringLiteral(".pdf"));
        // The result tests true only when writing failed, hence ASSERT_FALSE.
        ASSERT_FALSE(writePdfFile(pdf, QString(), [&](PdfBook &book) { return SaveExportPDFNSX1(book, d.page, {}); }));

        const std::optional<QByteArray> listing = poppler(QStringLiteral("pdffonts"), {pdf});
        ASSERT_TRUE(listing.has_value());
        QStringList fonts; // below the two heading lines, one font a line, its name first
        for (const QString &line : QString::fromUtf8(*listing).split(u'\n', Qt::SkipEmptyParts).mid(2))
            fonts.append(line.section(u' ', 0, 0));
        fonts.removeDuplicates(); // the vertical-mode copy of the text layer is the same font
        // A single glyph taken from a fallback font would add a second name here.
        EXPECT_EQ(fonts.size(), 1) << name << ": " << fonts.join(u' ').toStdString();
        // The column reads back as the card holds it, the characters set off their place too.
        EXPECT_EQ(pdfPageText(pdf, 1), text) << name;
        // And looks as Qt's writer draws the card: the characters set off their place by the
        // text layer's fonts sit where Qt's own file has them.
        const QString plain = file(family + QStringLiteral("-qt.pdf"));
        {
            // At 72 units an inch and without margins, a device unit is a point from the paper's
            // corner, so the card should land where the export puts it. The writer is destroyed at
            // the end of the block, before its file is rendered.
            QPdfWriter writer(plain);
            writer.setResolution(72);
            writer.setPageSize(QPageSize(QSizeF(300, 300), QPageSize::Point));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
            PrintJob job(writer, writer.pageLayout());
            ASSERT_TRUE(job.printSnapshot(PageSnapshot::of(d.page), PrintPlacement{QRectF(0, 0, 300, 300), QPointF(0, 0)}, {}));
            ASSERT_TRUE(job.finish());
        }
        // At 144 DPI the 300 point page has 600 x 600 pixels. A mean difference of 0.05 over those
        // 360,000 pixels equals about 70 of them turned from white to black, so little more than
        // soft edges may differ.
        const QImage mended = pdfPicture(pdf, 144).convertToFormat(QImage::Format_RGB32);
        const QImage qt = pdfPicture(plain, 144).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(mended.isNull());
        // The same but for antialiasing: Qt rounds a glyph's place to 1/64 of a point, the font does not.
        EXPECT_LT(meanDifference(mended, qt), 0.05) << name;
    }
}

TEST_F(PdfExportTest, CardTextInksNothingOutsideItsCard)
{
    // Text whose glyphs reach past the card's text area: on the page they are cut at its edge,
    // as on the board.
    struct Case {
        const char *name;
        const char *family;
        int size;
        QString text;
    };
    // In the first case a line of 194 points holds nine characters of 20 points, so 40 characters
    // need five lines. That is at least 100 points of height in a text area of 74, and the bottom
    // edge has to cut a line or drop it.
    const Case cases[] = {
        {"a line cut by the card's bottom", "IPAGothic", 20, QString(40, QChar(0x66F8))},
        // DejaVu Sans draws it for IPAGothic; its hook reaches left of where the glyph starts.
        {"a fallback glyph overhanging the left edge", "IPAGothic", 60, QStringLiteral("\u0192\u0192")},
        {"marks stacked above the first line", "DejaVu Sans", 40, QStringLiteral("A\u030A\u0301\u0302\u0303\u0304 A")},
    };
    // The inner rectangle is the text area, 3 points in from each edge: 194 x 74 at (103, 103).
    // Ink is allowed there and nowhere else on the page.
    const QRect box(100, 100, 200, 80);
    const QRect inner = box.adjusted(3, 3, -3, -3);
    for (const Case &c : cases) {
        const QString family = QString::fromUtf8(c.family);
        // DejaVu Sans is asked for in all cases, as it also supplies the fallback glyph of the
        // second one.
        if (!QFontDatabase::hasFamily(family) || !QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")))
            continue;
        ExportDoc d(400, 300);
        ItemRecord &card = d.card(QStringLiteral("text"), box.x(), box.y(), box.width(), box.height(), c.text);
        // A frame would itself be ink outside the text area.
        card.frame = 0;
        card.bkclr = 0; // no background: all around the text stays white
        card.itemA = EncodeNSData(gAttrStringGenWithParam(c.text, family, c.size, QColor(0, 0, 0), kDefaultParagraph, 0), 0);
        const QString pdf = file(QStringLiteral("ink.pdf"));
        ASSERT_FALSE(writePdfFile(pdf, QString(), [&](PdfBook &book) { return SaveExportPDFNSX1(book, d.page, {}); }));
        const QImage page = pdfPicture(pdf, 144).convertToFormat(QImage::Format_RGB32);
        // The pixel counts below rest on exactly two pixels a point.
        ASSERT_EQ(page.size(), QSize(800, 600)) << c.name;
        // Two pixels a point: every pixel outside the text area, and some within it, as drawn.
        int outside = 0;
        int within = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (page.pixel(x, y) == qRgb(255, 255, 255))
                    continue;
                // The size is doubled rather than the right and bottom edges, because QRect counts
                // those inclusively. The area is 388 x 148 pixels and covers x from 206 to 593 and
                // y from 206 to 353.
                ++(QRect(inner.topLeft() * 2, inner.size() * 2).contains(x, y) ? within : outside);
            }
        }
        // A page without text would have no ink outside either, so some must be found within.
        EXPECT_GT(within, 0) << c.name;
        EXPECT_EQ(outside, 0) << c.name;
    }
}

TEST_F(PdfExportTest, NothingAfterATextCardInksPastTheView)
{
    // Printed with margins, the view ends within the paper: whatever follows a text card
    // that lies within the view, what reaches past the view is cut at its edge.
    struct Case {
        // Adds the item under test to a sheet that already holds a text card well inside the view,
        // so the item is drawn after that card.
        const char *name;
        std::function<void(ExportDoc &)> add;
    };
    // The view shows 200 x 200 of the document. The picture runs to x = 270, the two cards to y =
    // 230 and the line to x = 260, so each has a part to lose.
    const Case cases[] = {
        {"a picture card",
         [](ExportDoc &d) {
             d.card(QStringLiteral("pict"), 150, 60, 120, 30).setPict(solidPicture(120, 30, QColor(255, 0, 0)));
         }},
        {"a text card", [](ExportDoc &d) { d.styledCard(20, 170, 100, 60, QStringLiteral("下の端")).bkclr = 0xFF0000; }},
        {"a link card", [](ExportDoc &d) { d.card(QStringLiteral("textFile"), 20, 170, 100, 60).bkclr = 0xFF0000; }},
        {"a figure", [](ExportDoc &d) { d.figure(QStringLiteral("line"), 30, 120, 260, 120, 3); }},
    };
    // The document's origin is placed at the view's corner, so its (0, 0) is (50, 50) on the paper
    // and its x = 200 falls on the view's right edge at 250.
    const QRect view(50, 50, 200, 200); // in points, on a paper of 300 x 300
    for (const Case &c : cases) {
        ExportDoc d(200, 200);
        d.styledCard(20, 20, 100, 40, QStringLiteral("上のカード")).bkclr = 0xFFFFCC;
        c.add(d);
        const QString pdf = file(QStringLiteral("view.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setResolution(72);
            writer.setPageSize(QPageSize(QSizeF(300, 300), QPageSize::Point));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
            PrintJob job(writer, writer.pageLayout());
            ASSERT_TRUE(job.printSnapshot(PageSnapshot::of(d.page), PrintPlacement{QRectF(view), QPointF(0, 0)}, {}));
            ASSERT_TRUE(job.finish());
        }
        const QImage page = pdfPicture(pdf, 144).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(page.size(), QSize(600, 600)) << c.name;
        // Two pixels a point; the renderer may touch the pixels next to the view's edge.
        const QRect shown = QRect(view.topLeft() * 2, view.size() * 2).adjusted(-1, -1, 1, 1);
        int outside = 0;
        int within = 0;
        // The view covers pixels 100 to 499 each way, and one more on each side is let through.
        // Uncut, the picture card would reach (50 + 270) * 2 = 640 and colour the right margin up
        // to the paper's edge at 600.
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (page.pixel(x, y) != qRgb(255, 255, 255))
                    ++(shown.contains(x, y) ? within : outside);
            }
        }
        EXPECT_GT(within, 0) << c.name;
        EXPECT_EQ(outside, 0) << c.name;
    }
}

TEST_F(PdfExportTest, EachDocumentOfAJobIsDrawnInItsOwnFont)
{
    // A job keeps the cards' font from page to page: a document after one in another font
    // is drawn as it is drawn alone.
    struct Case {
        const char *name;
        qint64 size;
        const char *family;
    };
    const Case cases[] = {{"a larger size", 24, "IPAGothic"}, {"another family", 14, "Noto Sans CJK JP"}};
    // The link card carries no styled text and so no font of its own, which leaves its look to the
    // size and family in the document's preferences.
    const auto document = [](qint64 size, const QString &family) {
        ExportDoc d(300, 200);
        d.page.pPref[1] = size;
        d.page.pPrefS[1] = family;
        ItemRecord &link = d.card(QStringLiteral("textFile"), 10, 10, 280, 80, QStringLiteral("リンク先の本文、二行目"));
        link.bkclr = 0xFFFFFF;
        d.styledCard(10, 100, 280, 90, QStringLiteral("書類の字で書いたカード"));
        return d;
    };
    // The ASSERT macros return from the function they stand in, so this lambda has to return
    // nothing. The documents are only borrowed and must live until the call ends.
    const auto printed = [&](const QString &pdf, const std::vector<const ExportDoc *> &docs) {
        QPdfWriter writer(pdf);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(300, 200), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        PrintJob job(writer, writer.pageLayout());
        // All the documents go through one job, a page each, so that what the job keeps from one
        // page is still there for the next.
        for (const ExportDoc *d : docs)
            ASSERT_TRUE(job.printSnapshot(PageSnapshot::of(d->page), PrintPlacement{QRectF(0, 0, 300, 200), QPointF(0, 0)}, {}));
        ASSERT_TRUE(job.finish());
    };
    // Naming the same page as first and last picks out one page, and without an output name
    // pdftoppm writes the PNG to its standard output. If the tool fails, the picture stays null.
    const auto pageOf = [](const QString &pdf, int page) {
        const QString at = QString::number(page);
        const std::optional<QByteArray> png =
            poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), QStringLiteral("-f"), at,
                                                 QStringLiteral("-l"), at, pdf});
        QImage picture;
        if (png)
            picture.loadFromData(*png, "PNG");
        return picture.convertToFormat(QImage::Format_RGB32);
    };
    const ExportDoc first = document(10, QStringLiteral("IPAGothic"));
    for (const Case &c : cases) {
        const ExportDoc second = document(c.size, QString::fromLatin1(c.family));
        printed(file(QStringLiteral("alone.pdf")), {&second});
        printed(file(QStringLiteral("after.pdf")), {&first, &second});
        const QImage alone = pageOf(file(QStringLiteral("alone.pdf")), 1);
        ASSERT_FALSE(alone.isNull()) << c.name;
        // Both documents hold the same text and places, so their pages differ by font alone. If
        // they looked the same, the check on the second page could not notice a font left over
        // from the first.
        EXPECT_NE(alone, pageOf(file(QStringLiteral("after.pdf")), 1)) << c.name;
        // Exact equality is asked for, since both files are written with the same settings and
        // rendered the same way.
        EXPECT_EQ(alone, pageOf(file(QStringLiteral("after.pdf")), 2)) << c.name;
    }
}
