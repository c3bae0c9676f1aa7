/*
 * Builds small documents, exports them to HTML and checks the resulting pages, pictures, cautions
 * and folder contents. Most page tests share one path: an ExportDoc is filled with cards, jobFor
 * turns its page into a job, HTMLexport writes into a temporary folder, and helpers read the files
 * back. Mode 0 gives one picture with an image map plus a text page, mode 1 a table of pieces.
 * Cards are addressed by index from 1, and that index reappears in anchors and picture names. The
 * remaining tests call the table grid, the escaping functions and the JPEG encoder directly.
 */
#include "document/export/htmlpage.h"

#include "document/export/htmlexportjob.h"
#include "document/export/htmlsafe.h"
#include "document/export/htmltablegrid.h"
#include "exportfixture.h"
#include "platform/filetree.h"
#include "platform/ownfolder.h"
#include "support/htmlscan.h"
#include "support/testutil.h"
#include "support/treesnapshot.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {

// Draws the sheet and snapshots the page at the moment of the call, so a test that edits a card
// afterwards must either build a new job or change job.page itself. Fields not set here, such as
// pSyl, pTop, pX and pY, keep their defaults until a test sets them.
HtmlExportJob jobFor(const Page &page, const QString &file, qint64 mode, bool textPage = true)
{
    HtmlExportJob job;
    job.page = PageSnapshot::of(page);
    job.pHTML = file;
    job.pWidth = page.pPref[3];
    job.pHeight = page.pPref[4];
    job.pOffScr = SaveExportHTML2(page);
    job.pMode = mode;
    job.pTxt = textPage;
    job.pTitle = QStringLiteral("page");
    job.documentBackground = page.pPref[12];
    return job;
}

// Lists files by path relative to the folder, sorted because QDirIterator promises no order.
// Hidden files are included so that a leftover working file would show up in a comparison. Folders
// are not listed themselves, and links to folders are not entered.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The hostile cards: texts, names and addresses that try to become markup or links.
void addHostileCards(ExportDoc &d)
{
    d.card(QStringLiteral("text"), 10, 10, 120, 60, QStringLiteral("<script>alert(1)</script>"));
    d.card(QStringLiteral("text"), 140, 10, 120, 60, QStringLiteral("\"><img src=x onerror=alert(2)>"));
    d.card(QStringLiteral("webFile"), 10, 80, 120, 40, QStringLiteral("javascript:alert(3)"));
    d.card(QStringLiteral("webFile"), 140, 80, 120, 40, QStringLiteral("file:///etc/passwd"));
    // The quote tries to end the href value early, so that the rest would become an onclick
    // attribute of the link.
    d.card(QStringLiteral("mailFile"), 10, 130, 120, 40, QStringLiteral("mailto:a@example.org\"onclick=\"x"));
    // The one proper web address among these cards. It has to stay a link, with its ampersand and
    // angle brackets escaped, so refusing every address would not pass.
    d.card(QStringLiteral("webFile"), 140, 130, 120, 40, QStringLiteral("https://example.org/a?b=1&c=<2>"));
    // The leading space and mixed case would slip past a plain comparison with "javascript:".
    d.card(QStringLiteral("webFile"), 10, 180, 120, 40, QStringLiteral(" JaVaScRiPt:alert(4)"));
    ItemRecord &child = d.card(QStringLiteral("child"), 140, 180, 120, 40, QStringLiteral("<b onmouseover=x>"));
    child.path = QStringLiteral("/tmp/<script>.pnlds");
    d.styledCard(270, 10, 120, 60, QStringLiteral("<svg onload=alert(5)>"));
}

// Every tag of the page: no script, no event handler, and links only to the web, mail, or
// files beside the page.
void expectHarmless(const QString &html, const QString &folder)
{
    for (const HtmlTag &tag : htmlTags(html)) {
        EXPECT_NE(tag.name, QStringLiteral("script"));
        EXPECT_NE(tag.name, QStringLiteral("svg"));
        // A card holds a b element as text, so none may appear as a tag. This also means the
        // function suits only pages without bold styled text, since the export writes bold as a B
        // element.
        EXPECT_NE(tag.name, QStringLiteral("b"));
        for (auto it = tag.attributes.begin(); it != tag.attributes.end(); ++it)
            EXPECT_FALSE(it.key().startsWith(QStringLiteral("on"))) << tag.name.toStdString() << " " << it.key().toStdString();
        // An address without a scheme is either a place in the same page or a file that must exist
        // in the folder. For "t0001.html#3" the part from # on is cut, the rest is
        // percent-decoded, and t0001.html is looked up.
        for (const QString &key : {QStringLiteral("href"), QStringLiteral("src")}) {
            if (!tag.attributes.contains(key))
                continue;
            const QString target = tag.attributes.value(key);
            const QUrl url(target);
            const QString scheme = url.scheme().toLower();
            if (scheme.isEmpty()) {
                if (target.startsWith(u'#'))
                    continue;
                const QString file = QUrl::fromPercentEncoding(target.section(u'#', 0, 0).toUtf8());
                EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(file))) << target.toStdString();
            } else {
                EXPECT_TRUE(scheme == u"http" || scheme == u"https" || scheme == u"mailto") << target.toStdString();
            }
        }
    }
}

// Gives each test an empty folder of its own, which QTemporaryDir deletes with its contents when
// the fixture is destroyed.
class HtmlPageTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(HtmlPageTest, ImageMapPageAreasAnchorsAndTextPage)
{
    ExportDoc d(400, 300);
    // Only live text cards get an area and an anchor. The picture is card 1 and the deleted card
    // is 2, yet both keep their numbers, so the first area links to #3 and not to #1.
    d.card(QStringLiteral("pict"), 0, 0, 50, 50);
    d.card(QStringLiteral("text"), 10, 10, 10, 10).kind = QStringLiteral("del");
    d.card(QStringLiteral("text"), 120, 80, 100, 64, QStringLiteral("one\ntwo"));
    d.card(QStringLiteral("text"), -20, 250, 100, 100, QStringLiteral("outside"));
    HtmlExportJob job = jobFor(d.page, path(QStringLiteral("page.html")), 0);
    const HtmlExportResult result = HTMLexport(job).Export();
    ASSERT_TRUE(result.written);
    EXPECT_TRUE(result.cautions.empty());
    EXPECT_EQ(filesUnder(dir.path()),
              (QStringList{QStringLiteral("image/p0001.jpg"), QStringLiteral("page.html"), QStringLiteral("t0001.html")}));
    const QString page = readUtf8(path(QStringLiteral("page.html")));
    // Coordinates are left, top, right and bottom: the card at 120,80 of size 100 by 64 ends at
    // 220,144. The last card lies partly off the 400 by 300 sheet, and its area is not clipped,
    // hence the -20 and the 350.
    EXPECT_TRUE(page.contains(QStringLiteral("<IMG src=\"image/p0001.jpg\" border=\"0\" usemap=\"#umap\">\n<MAP name=\"umap\">\n"
                                             "<AREA shape=\"rect\" href=\"t0001.html#3\" coords=\"120,80,220,144\">\n"
                                             "<AREA shape=\"rect\" href=\"t0001.html#4\" coords=\"-20,250,80,350\">\n</MAP>\n")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</MAP>\n\n</BODY>\n</HTML>\n")));
    const QString text = readUtf8(path(QStringLiteral("t0001.html")));
    EXPECT_TRUE(text.contains(QStringLiteral("<A name=\"3\">#3</A><BR>\n<BR>\none<BR>two<BR>\n<BR><HR>\n\n<A name=\"4\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("<A href=\"page.html\">戻る</A>")));
    EXPECT_EQ(QImage(path(QStringLiteral("image/p0001.jpg"))).size(), QSize(400, 300));

    // Without the text page the picture stands alone; without text cards it has no map.
    job.pTxt = false;
    ASSERT_TRUE(HTMLexport(job).Export().written);
    EXPECT_TRUE(readUtf8(path(QStringLiteral("page.html"))).contains(QStringLiteral("<IMG src=\"image/p0001.jpg\">\n\n</BODY>")));
    job.pTxt = true;
    // Turning both text cards into picture kinds leaves nothing to link. The image then keeps
    // border="0", because the text page is still asked for, but loses the usemap attribute and the
    // map.
    job.page.items[3].kind = QStringLiteral("pict");
    job.page.items[4].kind = QStringLiteral("pictFile");
    ASSERT_TRUE(HTMLexport(job).Export().written);
    EXPECT_TRUE(readUtf8(path(QStringLiteral("page.html"))).contains(QStringLiteral("<IMG src=\"image/p0001.jpg\" border=\"0\">\n\n")));
}

TEST_F(HtmlPageTest, HostileTextsStayTextInBothModes)
{
    ExportDoc d(400, 240);
    addHostileCards(d);
    for (qint64 mode : {0, 1}) {
        QTemporaryDir out;
        // The file name carries markup too, because the text page links back to it and the name
        // therefore ends up inside an href.
        HtmlExportJob job = jobFor(d.page, out.filePath(QStringLiteral("x\"><script>.html")), mode);
        job.pTitle = QStringLiteral("</TITLE><script>alert(6)</script>");
        // The decimal digits of pSyl act as separate switches for text styles; all six are on
        // here, so the styled card goes through every style branch while holding markup.
        job.pSyl = 111111;
        job.pTop = QStringLiteral("index \"<x>\".html");
        const HtmlExportResult result = HTMLexport(job).Export();
        ASSERT_TRUE(result.written) << mode;
        QStringList pages{job.pHTML};
        // Mode 1 puts the card texts into the table of the page itself, so pages.last() below is
        // the text page in mode 0 and the page in mode 1.
        if (mode == 0)
            pages << out.filePath(QStringLiteral("t0001.html"));
        for (const QString &file : pages) {
            const QString html = readUtf8(file);
            ASSERT_FALSE(html.isEmpty());
            // The back link leaves the folder on purpose; everything else must lie beside the page.
            QString checked = html;
            // The link built from pTop points one folder up, where the test has created no file,
            // so the check for existing files would reject it. Its exact form is checked
            // separately below.
            checked.remove(QRegularExpression(QStringLiteral("<A href=\"\\.\\./[^\"]*\">戻る</A>")));
            expectHarmless(checked, out.path());
            EXPECT_FALSE(html.contains(QStringLiteral("href=\"javascript")));
            // The refused address may still be shown as text; what must not appear is an href that
            // starts with file:.
            EXPECT_FALSE(html.contains(QStringLiteral("file:///etc")) && html.contains(QStringLiteral("href=\"file:")));
        }
        const QString body = readUtf8(pages.last());
        EXPECT_TRUE(body.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
        EXPECT_TRUE(body.contains(QStringLiteral("&lt;svg onload=alert(5)&gt;")));
        EXPECT_TRUE(body.contains(QStringLiteral("<A href=\"https://example.org/a?b=1&amp;c=&lt;2&gt;\">")));
        EXPECT_TRUE(body.contains(QStringLiteral("javascript:alert(3)")));
        EXPECT_TRUE(readUtf8(job.pHTML).contains(QStringLiteral("<A href=\"../index%20%22%3Cx%3E%22.html\">戻る</A>")));
    }
}

// The table of a table-mode page put back together as a browser lays it out: the spacer row
// gives the columns, the pictures' heights the rows, and each picture is painted at its cell.
QImage reassemble(const QString &pageFile, const QSize &size)
{
    // The page must hold at least the spacer row, as that row is not counted in the height list
    // and its images are the only source of the column widths.
    const QDir folder = QFileInfo(pageFile).dir();
    QList<QList<HtmlTag>> rows;
    // Cells and images go into the row in document order, so the image belonging to a cell is the
    // entry right after it. Tags before the first row are ignored.
    for (const HtmlTag &tag : htmlTags(readUtf8(pageFile))) {
        if (tag.name == u"tr")
            rows.append(QList<HtmlTag>{});
        else if ((tag.name == u"td" || tag.name == u"img") && !rows.isEmpty())
            rows.last().append(tag);
    }
    QList<qint64> widths;
    for (const HtmlTag &t : rows.value(0))
        if (t.name == u"img")
            widths.append(t.attributes.value(QStringLiteral("width")).toLongLong());
    struct Placed {
        int row, col, rowspan;
        qint64 height;
        QString src;
    };
    QList<Placed> placed;
    // Holds each position already claimed by a cell, including positions in later rows that a
    // rowspan reaches down into.
    QSet<QPair<int, int>> taken; // (row, column) under a span
    for (int r = 1; r < rows.size(); ++r) {
        int col = 0;
        const QList<HtmlTag> &cells = rows[r];
        for (int i = 0; i < cells.size(); ++i) {
            if (cells[i].name != u"td")
                continue;
            // A cell goes into the first free column of its row. If a cell above spans down over
            // columns 0 and 1, the first cell written in this row lands in column 2.
            while (taken.contains({r, col}))
                ++col;
            const int colspan = qMax(1, cells[i].attributes.value(QStringLiteral("colspan"), QStringLiteral("1")).toInt());
            const int rowspan = qMax(1, cells[i].attributes.value(QStringLiteral("rowspan"), QStringLiteral("1")).toInt());
            for (int rr = 0; rr < rowspan; ++rr)
                for (int cc = 0; cc < colspan; ++cc)
                    taken.insert({r + rr, col + cc});
            // Text cells have no image after them and are left out, though they still claim their
            // columns. The row is stored as r - 1 because the spacer row takes up no height of the
            // picture.
            if (i + 1 < cells.size() && cells[i + 1].name == u"img")
                placed.append({r - 1, col, rowspan, cells[i + 1].attributes.value(QStringLiteral("height")).toLongLong(),
                               cells[i + 1].attributes.value(QStringLiteral("src"))});
            col += colspan;
        }
    }
    // Row heights: from the single-row pictures, then from spanning ones with one row unknown.
    QList<qint64> heights(rows.size() - 1, -1);
    // Repeats until a pass settles no further row, since one solved row may be what another span
    // was waiting for. A picture of height 50 over two rows, the first known to be 20, gives 30
    // for the second. Spans with two or more unknown rows wait for a later pass.
    for (bool progress = true; progress;) {
        progress = false;
        for (const Placed &p : placed) {
            qint64 known = 0;
            int unknown = -1, missing = 0;
            for (int r = p.row; r < p.row + p.rowspan && r < heights.size(); ++r) {
                if (heights[r] < 0) {
                    unknown = r;
                    ++missing;
                } else {
                    known += heights[r];
                }
            }
            if (missing == 1) {
                heights[unknown] = p.height - known;
                progress = true;
            }
        }
    }
    QImage canvas(size, QImage::Format_RGB32);
    // Magenta does not occur in the test's picture, so a place that no piece covers counts as
    // different. A picture file that fails to load draws nothing and shows up in the same way.
    canvas.fill(Qt::magenta);
    QPainter g(&canvas);
    for (const Placed &p : placed) {
        qint64 x = 0, y = 0;
        for (int c = 0; c < p.col; ++c)
            x += widths[c];
        // A row whose height was never settled still holds -1 and counts as 0, so it does not pull
        // the pieces below it upwards.
        for (int r = 0; r < p.row; ++r)
            y += qMax<qint64>(0, heights[r]);
        g.drawImage(QPointF(x, y), QImage(folder.filePath(p.src)));
    }
    return canvas;
}

// The share of pixels whose colour differs by more than JPEG's ringing at sharp edges.
double differingShare(const QImage &a, const QImage &b)
{
    // Both images must have the same size and not be empty: b is read at the coordinates of a, and
    // the count is divided by the area of a.
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The largest difference of the three channels decides. A pixel that is off by 40 in
            // all three is not counted, one that is off by 49 in a single channel is.
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 48)
                ++differing;
        }
    return double(differing) / double(a.width() * a.height());
}

TEST_F(HtmlPageTest, TablePageReassemblesToTheBoardPicture)
{
    ExportDoc d(300, 200);
    d.page.pPref[12] = 0xFFFFCC;
    d.figure(QStringLiteral("rect"), 5, 5, 290, 190, 3, 0x3366CC, 0xCCE0FF);
    ItemRecord &a = d.card(QStringLiteral("pict"), 20, 30, 80, 60);
    QImage red(80, 60, QImage::Format_RGB32);
    red.fill(QColor(200, 30, 30));
    a.setPict(red);
    ItemRecord &b = d.card(QStringLiteral("pictFile"), 150, 30, 100, 120);
    QImage green(100, 120, QImage::Format_RGB32);
    green.fill(QColor(30, 160, 60));
    b.setPict(green);
    // Being locked, this card gets no picture file of its own and has to come back as part of the
    // background pieces. If it were dropped, its 3000 of 60000 pixels would be 5 % of the page,
    // well above the limit.
    d.card(QStringLiteral("pict"), 40, 120, 60, 50).locked = true;
    const HtmlExportJob job = jobFor(d.page, path(QStringLiteral("t.html")), 1);
    const HtmlExportResult result = HTMLexport(job).Export();
    ASSERT_TRUE(result.written);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("image/bg0000.gif"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("image/pt0001.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("image/pt0002.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("image/pt0003.jpg")))); // locked: background
    const QImage back = reassemble(path(QStringLiteral("t.html")), job.pOffScr.size());
    // JPEG blurs the thin frame lines (about 1 % of the page); a missing or misplaced piece
    // changes a whole block (the smallest card alone is 8 %).
    EXPECT_LT(differingShare(back, job.pOffScr.convertToFormat(QImage::Format_RGB32)), 0.02);
}

TEST_F(HtmlPageTest, TableCellsCarryTextColoursAndStyles)
{
    ExportDoc d(300, 200);
    d.page.pPref[12] = 0x99CCFF;
    ItemRecord &plain = d.card(QStringLiteral("text"), 0, 0, 100, 50, QStringLiteral("a & b"));
    // With -1 the card has no colour of its own, and its cell falls back to the document
    // background, 99CCFF.
    plain.bkclr = -1;
    QTextCharFormat bold;
    setCharFontName(bold, QStringLiteral("IPAGothic"));
    setCharFontSize(bold, 12);
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(0, 0, 255));
    bold.setFontUnderline(true);
    AttributedString styled(QStringLiteral("Hi<"), bold);
    QTextCharFormat rest = bold;
    rest.setFontWeight(QFont::Normal);
    rest.setFontUnderline(false);
    setCharFontSize(rest, 31);
    styled.append(QStringLiteral("\nyo"), rest);
    d.card(QStringLiteral("text"), 100, 0, 100, 50).itemA = EncodeNSData(styled, 0);
    // This card's right edge at x = 50 cuts the first text card in two columns, which is where the
    // colspan of 2 comes from. Its own colour is left out of the first export and used only once
    // tableOwnBackground is set.
    d.card(QStringLiteral("tbloFile"), 0, 100, 50, 50).bkclr = 0x112233;
    HtmlExportJob job = jobFor(d.page, path(QStringLiteral("s.html")), 1);
    job.pSyl = 111111;
    ASSERT_TRUE(HTMLexport(job).Export().written);
    const QString html = readUtf8(job.pHTML);
    EXPECT_TRUE(html.contains(QStringLiteral("<TD colspan=\"2\" bgcolor=\"#99CCFF\" valign=\"top\">a &amp; b</TD>"))) << html.toStdString();
    // Each run of equal format gets its own tags, and the line break falls inside the second run
    // because the newline belongs to it. Point size 12 becomes HTML size 3, and 31 becomes size 7.
    EXPECT_TRUE(html.contains(QStringLiteral("<B><U><FONT size=\"3\" face=\"IPAGothic\" color=\"#0000FF\">Hi&lt;</FONT></U></B>"
                                             "<FONT size=\"7\" face=\"IPAGothic\" color=\"#0000FF\"><BR>yo</FONT>")))
        << html.toStdString();
    // A table card takes the document's background unless it keeps its own.
    EXPECT_TRUE(html.contains(QStringLiteral("<TD bgcolor=\"#99CCFF\"><IMG src=\"image/pt0003.jpg\" width=\"50\" height=\"50\" border=\"0\"></TD>")));
    job.tableOwnBackground = true;
    // With only this switch on, the FONT and U tags disappear along with their sizes, faces and
    // colours, while the second run, which is not bold, is left without tags.
    job.pSyl = 100; // bold only
    ASSERT_TRUE(HTMLexport(job).Export().written);
    const QString again = readUtf8(job.pHTML);
    EXPECT_TRUE(again.contains(QStringLiteral("<TD bgcolor=\"#112233\"><IMG")));
    EXPECT_TRUE(again.contains(QStringLiteral("><B>Hi&lt;</B><BR>yo</TD>")));
}

// An export over an earlier one replaces each file whole: a reader of an old file keeps it
// as it was, and once the old files are freed nothing but the export is left in the folder.
TEST_F(HtmlPageTest, ExportingAgainReplacesEveryFileAndLeavesNothingElse)
{
    ExportDoc d(400, 300);
    ItemRecord &card = d.card(QStringLiteral("text"), 120, 80, 100, 64, QStringLiteral("first"));
    ASSERT_TRUE(HTMLexport(jobFor(d.page, path(QStringLiteral("page.html")), 0)).Export().written);
    // Stays open across the second export and is first read after it. Had the export truncated and
    // rewritten the file in place, the reader would find the new text or a torn page.
    QFile reader(path(QStringLiteral("t0001.html")));
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));

    card.item = QStringLiteral("second");
    ASSERT_TRUE(HTMLexport(jobFor(d.page, path(QStringLiteral("page.html")), 0)).Export().written);
    // Replaced files may still be on their way out when Export returns, so the folder is listed
    // only after their removal has finished.
    filetree::waitForRemovals();
    EXPECT_EQ(filesUnder(dir.path()),
              (QStringList{QStringLiteral("image/p0001.jpg"), QStringLiteral("page.html"), QStringLiteral("t0001.html")}));
    EXPECT_TRUE(readUtf8(path(QStringLiteral("t0001.html"))).contains(QStringLiteral("second")));
    const QString old = QString::fromUtf8(reader.readAll());
    EXPECT_TRUE(old.contains(QStringLiteral("first")) && old.contains(QStringLiteral("</HTML>")));
}

TEST_F(HtmlPageTest, FailuresAndCancelLeaveNoPage)
{
    ExportDoc d(200, 100);
    d.card(QStringLiteral("text"), 0, 0, 50, 50, QStringLiteral("x"));
    // A folder that does not exist: the caution, nothing written.
    HtmlExportJob job = jobFor(d.page, path(QStringLiteral("missing/p.html")), 0);
    HtmlExportResult result = HTMLexport(job).Export();
    EXPECT_FALSE(result.written);
    ASSERT_EQ(result.cautions.size(), 1u);
    EXPECT_EQ(result.cautions[0], cautionOutputFile());

    // Cancelled: the old page stays as it was and no scratch folder is left behind.
    job.pHTML = path(QStringLiteral("p.html"));
    {
        QFile old(job.pHTML);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // The flag is set before the export starts, so this covers a cancel that is already pending
    // when Export is called. It is passed by pointer and must outlive the export.
    std::atomic<bool> cancel{true};
    result = HTMLexport(job, &cancel).Export();
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(filesUnder(dir.path()), QStringList{QStringLiteral("p.html")});
    EXPECT_EQ(readUtf8(job.pHTML), QStringLiteral("old"));

    // A picture folder name taken by a file: the page is not claimed written.
    {
        // Opening for writing creates an empty file called image, so the picture folder of that
        // name cannot be made.
        QFile blocker(path(QStringLiteral("image")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    result = HTMLexport(job).Export();
    EXPECT_FALSE(result.written);
    EXPECT_EQ(readUtf8(job.pHTML), QStringLiteral("old"));
    // Only the message is compared, because the caution also carries details that depend on the
    // folder.
    EXPECT_EQ(result.cautions.back().message, cautionFolder(QString()).message);
}

TEST_F(HtmlPageTest, PlantedLinksAreNeverWrittenThrough)
{
    ExportDoc d(200, 120);
    d.card(QStringLiteral("text"), 10, 10, 80, 40, QStringLiteral("one"));
    d.card(QStringLiteral("text"), 100, 60, 80, 40, QStringLiteral("two"));
    QTemporaryDir elsewhere;
    // The victims carry names the export itself uses, bg0000.gif for table mode and p0001.jpg for
    // the image map, so writing through a linked folder would overwrite one of them and change the
    // snapshot.
    ASSERT_TRUE(writeFile(elsewhere.filePath(QStringLiteral("image/bg0000.gif")), "victim"));
    ASSERT_TRUE(writeFile(elsewhere.filePath(QStringLiteral("victim.html")), "victim"));
    ASSERT_TRUE(writeFile(elsewhere.filePath(QStringLiteral("p0001.jpg")), "victim"));
    const auto untouched = treeSnapshot(elsewhere.path());
    const QString tab = path(QStringLiteral("tab"));
    ASSERT_TRUE(QDir().mkpath(tab));

    // The picture folder is a link (table and image-map modes), or a link to nowhere.
    for (const QString &target : {elsewhere.path(), elsewhere.filePath(QStringLiteral("image")),
                                  elsewhere.filePath(QStringLiteral("gone"))}) {
        for (const qint64 mode : {qint64(0), qint64(1)}) {
            // Removes the link and not its target. It has to go first, because QFile::link does
            // not replace an existing name; on the first pass there is nothing to remove.
            QFile::remove(tab + QStringLiteral("/image"));
            ASSERT_TRUE(QFile::link(target, tab + QStringLiteral("/image")));
            const HtmlExportJob job = jobFor(d.page, tab + QStringLiteral("/page.html"), mode);
            const HtmlExportResult result = HTMLexport(job).Export();
            EXPECT_FALSE(result.written) << mode;
            ASSERT_EQ(result.cautions.size(), 1u);
            EXPECT_EQ(result.cautions[0], cautionFolder(notAFolderMessage(QDir(tab).filePath(QStringLiteral("image")))));
            // The link itself does not appear in this list, neither when it leads to a folder nor
            // when it leads nowhere. Empty therefore means that no page was left next to it.
            EXPECT_EQ(filesUnder(tab), QStringList{}) << mode;
            EXPECT_EQ(treeSnapshot(elsewhere.path()), untouched);
        }
    }

    // Links at the names of the files themselves are replaced by the files, never followed.
    QFile::remove(tab + QStringLiteral("/image"));
    ASSERT_TRUE(QDir().mkpath(tab + QStringLiteral("/image")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("p0001.jpg")), tab + QStringLiteral("/image/p0001.jpg")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("victim.html")), tab + QStringLiteral("/page.html")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("victim.html")), tab + QStringLiteral("/t0001.html")));
    const HtmlExportJob job = jobFor(d.page, tab + QStringLiteral("/page.html"), 0);
    ASSERT_TRUE(HTMLexport(job).Export().written);
    // A plain file at each name shows that the link was replaced; the snapshot below shows that
    // its target was left alone.
    for (const QString name : {QStringLiteral("image/p0001.jpg"), QStringLiteral("page.html"), QStringLiteral("t0001.html")})
        EXPECT_FALSE(QFileInfo(QDir(tab).filePath(name)).isSymLink()) << name.toStdString();
    EXPECT_EQ(treeSnapshot(elsewhere.path()), untouched);
}

// A sheet of no size gives no page picture: the page that would name it is not written, and
// the user hears which picture could not be.
TEST_F(HtmlPageTest, APageWithoutItsPictureIsAFailure)
{
    ExportDoc d(0, 0);
    d.card(QStringLiteral("text"), 0, 0, 50, 50, QStringLiteral("x"));
    const HtmlExportJob job = jobFor(d.page, path(QStringLiteral("p.html")), 0);
    // Makes sure the failure below comes from the missing sheet picture and not from something
    // else in the job.
    ASSERT_TRUE(job.pOffScr.isNull());
    const HtmlExportResult result = HTMLexport(job).Export();
    EXPECT_FALSE(result.written);
    ASSERT_EQ(result.cautions.size(), 1u);
    EXPECT_EQ(result.cautions[0], cautionNoPicture(QStringLiteral("image/p0001.jpg")));
    EXPECT_EQ(filesUnder(dir.path()), QStringList());
}

TEST_F(HtmlPageTest, PicturesCropOrScaleTheCard)
{
    ExportDoc d(500, 300);
    ItemRecord &card = d.card(QStringLiteral("pict"), 300, 40, 100, 100);
    QImage own(300, 200, QImage::Format_RGB32);
    own.fill(QColor(10, 20, 200));
    card.setPict(own);
    card.bkclr = 0xFF0000;
    HtmlExportJob job = jobFor(d.page, path(QStringLiteral("p.html")), 1);
    // The sheet picture starts at -50,-20, so the card at 300,40 is found at 350,60 in it. The
    // green square is painted exactly there, and an offset ignored or applied with the wrong sign
    // would bring black into the crop.
    job.pX = -50;
    job.pY = -20;
    job.pOffScr = QImage(600, 400, QImage::Format_RGB32);
    job.pOffScr.fill(Qt::black);
    {
        QPainter g(&job.pOffScr);
        g.fillRect(350, 60, 100, 100, QColor(0, 255, 0));
    }
    HTMLexport e(job);
    const QImage crop = e.PutPictFileOffscr(1);
    ASSERT_EQ(crop.size(), QSize(100, 100));
    EXPECT_EQ(crop.pixelColor(0, 0), QColor(0, 255, 0));
    EXPECT_EQ(crop.pixelColor(99, 99), QColor(0, 255, 0));

    struct Case {
        qint64 scale;
        QColor corner; // bottom-right pixel of the card
    };
    // The card's own picture is 300 by 200. At 50 percent it is 150 by 100 and covers the whole
    // card, so the corner is blue. At 25 percent it is 75 by 50, and the corner shows the card's
    // red background.
    for (const Case &c : {Case{50, QColor(10, 20, 200)}, Case{25, QColor(255, 0, 0)}}) {
        job.page.items[1].scale = c.scale;
        const QImage scaled = HTMLexport(job).PutPictFileOrg(1);
        ASSERT_EQ(scaled.size(), QSize(100, 100));
        EXPECT_EQ(scaled.pixelColor(0, 0), QColor(10, 20, 200)) << c.scale;
        EXPECT_EQ(scaled.pixelColor(99, 99), c.corner) << c.scale;
    }
    // A card too large for any picture: the memory caution, no picture.
    job.page.items[1].w = 1'000'000;
    HTMLexport huge(job);
    EXPECT_TRUE(huge.PutPictFileOffscr(1).isNull());
}

TEST(HtmlTableGridTest, CutsOwnersAndSpans)
{
    ExportDoc d(100, 100);
    // Reads the cards anew on each call, so a grid built after adding a card takes it into
    // account.
    const auto grid = [&] { return buildHtmlTableGrid(d.page.pCItem, d.page.pCIcnt, 0, 0, 100, 100); };
    HtmlTableGrid g = grid();
    // Without cards the area is a single background cell. Columns and rows count from 1, and
    // column c runs from cutX[c - 1] to cutX[c].
    EXPECT_EQ(g.cutX, (std::vector<qint64>{0, 100}));
    EXPECT_EQ(g.at(1, 1), HtmlGridCell{});

    // One card over 3 x 2 cells (cut by a locked card and a zero-width card).
    d.card(QStringLiteral("text"), 10, 10, 60, 40);
    d.card(QStringLiteral("pict"), 30, 30, 20, 30).locked = true;
    d.card(QStringLiteral("text"), 40, 0, 0, 10);
    g = grid();
    EXPECT_EQ(g.cutX, (std::vector<qint64>{0, 10, 30, 40, 50, 70, 100}));
    EXPECT_EQ(g.cutY, (std::vector<qint64>{0, 10, 30, 50, 60, 100}));
    // Card 1 covers x 10 to 70 and y 10 to 50. Its first cell is column 2, row 2, and it spans
    // four columns, cut at 30, 40 and 50, and two rows, cut at 30. The other cells it spans are
    // marked covered.
    EXPECT_EQ(g.at(2, 2), (HtmlGridCell{1, 4, 2, false}));
    EXPECT_TRUE(g.at(5, 3).covered);
    // A locked card adds its edges to the cuts but owns no cell: over card 1 the cell stays with
    // card 1, and below it the item is 0.
    EXPECT_EQ(g.at(3, 4).item, 0); // the locked card's lower part is background

    // A later card as a band through the first splits it into two cells of its own.
    d.card(QStringLiteral("text"), 0, 20, 100, 5);
    g = grid();
    qint64 anchors = 0;
    for (qint64 r = 1; r <= g.rows(); ++r)
        for (qint64 c = 1; c <= g.columns(); ++c)
            if (g.at(c, r).item == 1 && !g.at(c, r).covered)
                ++anchors;
    // The band takes y 20 to 25 from card 1, as the later card wins where two overlap. What
    // remains is y 10 to 20 and y 25 to 50, each with one uncovered cell that carries the spans.
    EXPECT_EQ(anchors, 2);

    // Spans beyond 999 columns stay whole.
    ExportDoc wide(3000, 10);
    wide.card(QStringLiteral("text"), 0, 0, 2400, 10);
    // Each locked card adds cuts at 2i and 2i + 1, so the wide card is crossed by a cut at every
    // whole x from 2 to 2399.
    for (int i = 1; i < 1200; ++i)
        wide.card(QStringLiteral("pict"), 2 * i, 0, 1, 1).locked = true;
    const HtmlTableGrid w = buildHtmlTableGrid(wide.page.pCItem, wide.page.pCIcnt, 0, 0, 3000, 10);
    EXPECT_GT(w.at(1, 1).colspan, 999);
    // The card starts in column 1, so the cut at index colspan is its right edge. The cuts run 0,
    // 2, 3 and so on, which puts 2400 at index 2399.
    EXPECT_EQ(w.cutX[size_t(w.at(1, 1).colspan)], 2400);
}

TEST(HtmlSafeTest, LinksAndText)
{
    struct Case {
        const char *address;
        bool link;
    };
    // Only http, https and mailto pass, in whatever case the refused schemes are written. An
    // address without a scheme, one without a host and one with a line break inside are refused as
    // well.
    for (const Case &c : {Case{"https://example.org", true}, Case{"http://a.b/c?d", true}, Case{"mailto:x@y.z", true},
                          Case{"javascript:alert(1)", false}, Case{"JAVASCRIPT:x", false}, Case{"file:///etc/passwd", false},
                          Case{"data:text/html,<script>", false}, Case{"vbscript:x", false}, Case{"//evil.example", false},
                          Case{"http://", false}, Case{"https://a\nb", false}, Case{"", false}})
        EXPECT_EQ(htmlLinkAllowed(QString::fromUtf8(c.address)), c.link) << c.address;
    // A carriage return followed by a line feed counts as one break and not two; either of them
    // alone is a break too.
    EXPECT_EQ(htmlLines(QStringLiteral("a<\r\nb\rc\n\"'&")), QStringLiteral("a&lt;<BR>b<BR>c<BR>&quot;&#39;&amp;"));
    // The slash stays as a folder separator, while # and ? are encoded, as a browser would
    // otherwise read them as the start of a fragment or a query. Other characters are encoded by
    // their UTF-8 bytes.
    EXPECT_EQ(htmlFileLink(QStringLiteral("0001/p 1#?.html")), QStringLiteral("0001/p%201%23%3F.html"));
    EXPECT_EQ(htmlFileLink(QStringLiteral("目次.html")), QStringLiteral("%E7%9B%AE%E6%AC%A1.html"));
}

// The hostile page loaded by a real browser: nothing the cards hold runs.
TEST_F(HtmlPageTest, BrowserRunsNoScriptFromTheCards)
{
    const QString browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (browser.isEmpty())
        GTEST_SKIP() << "chromium is not installed";
    ExportDoc d(400, 200);
    // Uses single quotes so that it fits inside a double-quoted attribute. Where it is merely
    // shown as text it reads data-ran','1', which the search for data-ran="1" does not match.
    const QString mark = QStringLiteral("document.body.setAttribute('data-ran','1')");
    d.card(QStringLiteral("text"), 0, 0, 100, 50, QStringLiteral("<script>") + mark + QStringLiteral("</script>"));
    d.card(QStringLiteral("text"), 100, 0, 100, 50, QStringLiteral("\"><img src=x onerror=\"") + mark + u'"' + u'>');
    d.card(QStringLiteral("webFile"), 200, 0, 100, 50, QStringLiteral("javascript:") + mark);
    d.card(QStringLiteral("mailFile"), 300, 0, 100, 50, QStringLiteral("mailto:x\" onmouseover=\"") + mark);
    // Returns the document as it stands after loading, with the changes its scripts have made. The
    // profile lies in the test's folder, so the user's own browser profile is not touched.
    const auto dumpDom = [&](const QString &page) {
        QProcess chromium;
        chromium.start(browser, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                                 QStringLiteral("--user-data-dir=") + dir.filePath(QStringLiteral("profile")),
                                 QStringLiteral("--dump-dom"), QUrl::fromLocalFile(page).toString()});
        EXPECT_TRUE(chromium.waitForFinished(120000));
        return QString::fromUtf8(chromium.readAllStandardOutput());
    };
    // The check itself: a page with a script of its own shows the mark.
    {
        QFile control(path(QStringLiteral("control.html")));
        ASSERT_TRUE(control.open(QIODevice::WriteOnly));
        control.write(("<html><body><script>" + mark + "</script></body></html>").toUtf8());
    }
    // If the browser ran no scripts at all, the mark would be missing everywhere and the checks
    // below would prove nothing, so the test stops here in that case.
    ASSERT_TRUE(dumpDom(path(QStringLiteral("control.html"))).contains(QStringLiteral("data-ran=\"1\"")));
    for (qint64 mode : {0, 1}) {
        HtmlExportJob job = jobFor(d.page, path(QStringLiteral("b%1.html").arg(mode)), mode);
        job.pTitle = QStringLiteral("</TITLE><script>") + mark + QStringLiteral("</script>");
        ASSERT_TRUE(HTMLexport(job).Export().written);
        QStringList pages{job.pHTML};
        if (mode == 0)
            pages << path(QStringLiteral("t0001.html"));
        for (const QString &page : pages) {
            const QString dom = dumpDom(page);
            // Guards against an empty dump, in which the two searches below would find nothing and
            // pass.
            ASSERT_TRUE(dom.contains(QStringLiteral("<body"))) << page.toStdString();
            EXPECT_FALSE(dom.contains(QStringLiteral("data-ran=\"1\""))) << dom.toStdString();
            EXPECT_FALSE(dom.contains(QStringLiteral("<script"))) << dom.toStdString();
        }
    }
}

// The export's JPEG files are the ones Qt's writer makes of the same picture, byte for byte,
// whatever the picture's format: an opaque page, a translucent picture, a small indexed one.
TEST(HtmlJpegTest, SameBytesAsQtsWriter)
{
    // Neither side is a multiple of 8, so the blocks at the right and bottom edges are only partly
    // filled and their padding has to match as well.
    QImage page(301, 97, QImage::Format_RGB32);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    QImage translucent = page.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The conversion supplies only the size and the format, as fill overwrites each pixel. The
    // value is stored as it is, and with no channel above the alpha of 128 it is a valid
    // premultiplied colour.
    translucent.fill(qRgba(40, 80, 120, 128));
    const QImage indexed = page.convertToFormat(QImage::Format_Indexed8);
    for (const QImage &picture : {page, translucent, indexed}) {
        SCOPED_TRACE(int(picture.format()));
        QByteArray qt;
        QBuffer buffer(&qt);
        buffer.open(QIODevice::WriteOnly);
        // No quality or other option is set, so encodeJpeg has to match the writer's defaults.
        ASSERT_TRUE(QImageWriter(&buffer, "JPEG").write(picture));
        EXPECT_EQ(encodeJpeg(picture), qt);
    }
    // A null picture gives no bytes at all, so an empty result stands for a picture that could not
    // be encoded.
    EXPECT_TRUE(encodeJpeg(QImage()).isEmpty());
}
