#include "output/tablefile.h"
#include "output/tablepaint.h"

#include "platform/binarystream.h"
#include "common/bundleimages.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "document/export/htmlpage.h"
#include "document/page/linkresolve.h"
#include "support/testutil.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace pinloft;

namespace {

// A table file put together field by field, as the table program writes it.
struct TableFileBuilder {
    QByteArray header = "Tblo:1";
    QList<QByteArray> intSettings;
    QList<QByteArray> stringSettings{"Helvetica"};
    QList<qint32> attributes;
    QList<QByteArray> headings;
    QList<qint32> colours;
    QList<QList<QByteArray>> cells;

    // Settings 0 to 50 with the column count, the row count and the font size in place.
    TableFileBuilder(qint64 columns, qint64 rows, qint64 fontSize = 12)
    {
        for (int i = 0; i <= 50; ++i)
            intSettings.append("0");
        intSettings[1] = QByteArray::number(columns);
        intSettings[2] = QByteArray::number(rows);
        intSettings[50] = QByteArray::number(fontSize);
        for (qint64 j = 0; j < columns; ++j) {
            attributes.append(qint32(50 << 16));
            headings.append("H" + QByteArray::number(j));
            colours.append(0);
        }
        for (qint64 r = 0; r < rows; ++r)
            cells.append(QList<QByteArray>(columns));
    }

    QByteArray bytes() const
    {
        QByteArray out;
        BinaryWriter w(&out);
        w.writePString(header);
        w.writeInt32(qint32(intSettings.size()));
        for (const QByteArray &s : intSettings)
            w.writePString(s);
        w.writeInt32(qint32(stringSettings.size()));
        for (const QByteArray &s : stringSettings)
            w.writePString(s);
        for (int j = 0; j < attributes.size(); ++j) {
            w.writeInt32(attributes[j]);
            w.writeBytes32(headings[j]);
        }
        for (qint32 c : colours)
            w.writeInt32(c);
        for (const auto &row : cells)
            for (const QByteArray &c : row)
                w.writeBytes32(c);
        for (int r = 0; r < cells.size(); ++r)
            w.writeInt32(r);
        return out;
    }
};

struct Reading {
    Tabulo table;
    bool loaded = false;
    QStringList cautions;
};

// Loads bytes into a fresh reader, collecting its cautions instead of showing them.
std::unique_ptr<Reading> load(const QByteArray &bytes)
{
    auto reading = std::make_unique<Reading>();
    reading->table.caution = [r = reading.get()](const QString &message, const QString &) {
        r->cautions.append(message);
    };
    reading->table.InitVal();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    reading->loaded = reading->table.LoadFrom(buffer);
    if (reading->loaded)
        reading->table.LoadFileRowInfo();
    return reading;
}

const QString kCannotOpen = QStringLiteral("Tabuloファイルを開けません。");
const QString kBadVersion = QStringLiteral("このバージョンでは読み込めないフォーマットです。");

qint64 rowHeightOf(const Tabulo &t)
{
    qint64 rh = 0;
    qint64 d = 0;
    Tabulo::GenFontDescent(t.cellFontName(), t.pref(50), rh, d);
    return rh;
}

} // namespace

TEST(TableFileLoad, ReadsEveryField)
{
    TableFileBuilder b(3, 2);
    b.stringSettings = {"Osaka", "second", "third"};
    b.attributes = {0x640011, 0x1E0004 | (1 << 7) | (5 << 9), qint32(0xFFFF0062)};
    b.headings = {"名前", "", "Long heading"};
    b.colours = {0xFF0000, 0x00FF00, 0x123456};
    b.cells = {{"a", "", "1.5"}, {"b", "true", QByteArray(300, 'x')}};
    b.intSettings[7] = "12.9";
    b.intSettings[8] = "-3.7";
    b.intSettings[9] = "x";
    const auto r = load(b.bytes());
    ASSERT_TRUE(r->loaded);
    const Tabulo &t = r->table;
    EXPECT_TRUE(r->cautions.isEmpty());
    EXPECT_EQ(t.pPref.size(), 52); // 51 settings and one more holding 0
    EXPECT_EQ(t.pPref[51], 0);
    EXPECT_EQ(t.pPref[7], 12);
    EXPECT_EQ(t.pPref[8], -3);
    EXPECT_EQ(t.pPref[9], 0);
    EXPECT_EQ(t.pPrefS, (QList<QByteArray>{"Osaka", "second", "third", ""}));
    EXPECT_EQ(t.pHeading, (QList<QByteArray>{"名前", "", "Long heading"}));
    EXPECT_EQ(t.pTcolor, (QList<qint64>{0xFF0000, 0x00FF00, 0x123456}));
    EXPECT_EQ(t.pRinfo[2], qint64(qint32(0xFFFF0062))); // widened with its sign
    ASSERT_EQ(t.pCell.size(), 2);
    EXPECT_EQ(t.pCell[1], (QList<QByteArray>{"b", "true", QByteArray(300, 'x')}));
    EXPECT_EQ(t.pCell[0][1], QByteArray());

    // 0x640011: width 100, centred, bold only.
    EXPECT_EQ(t.pColumnWidth[0], 100);
    EXPECT_EQ(t.pTalign[0], 1);
    EXPECT_TRUE(t.pBold[0]);
    EXPECT_FALSE(t.pItalic[0]);
    EXPECT_FALSE(t.pUnderline[0]);
    EXPECT_EQ(t.pCellKind[0], 0);
    // Alignment code 4 is taken as left; check-box kind; five places kept.
    EXPECT_EQ(t.pTalign[1], 0);
    EXPECT_EQ(t.pCellKind[1], 1);
    EXPECT_EQ(t.pTalignOff[1], 5);
    EXPECT_EQ(t.pColumnWidth[1], 30);
    // All high bits set: the width is 65535, never negative.
    EXPECT_EQ(t.pColumnWidth[2], 65535);
    EXPECT_EQ(t.pTalign[2], 2);
    EXPECT_TRUE(t.pItalic[2]);
    EXPECT_TRUE(t.pUnderline[2]);
    EXPECT_EQ(t.pTotWidth, 100 + 30 + 65535);
}

TEST(TableFileLoad, ShortSettingListsKeepTheirExtraElement)
{
    TableFileBuilder b(3, 0);
    b.intSettings.removeLast(); // 50 settings: setting 50 reads 0
    b.stringSettings.clear();
    const auto r = load(b.bytes());
    ASSERT_TRUE(r->loaded);
    EXPECT_EQ(r->table.pPref.size(), 51);
    EXPECT_EQ(r->table.pPref[50], 0);
    EXPECT_EQ(r->table.pPrefS, QList<QByteArray>{QByteArray()});
    EXPECT_EQ(r->table.pTotWidth, 150);

    TableFileBuilder more(1, 0);
    more.stringSettings = QList<QByteArray>(60, "s");
    const auto r2 = load(more.bytes());
    ASSERT_TRUE(r2->loaded);
    EXPECT_EQ(r2->table.pPrefS.size(), 61);
}

TEST(TableFileLoad, VersionIsTestedOnlyWithColumns)
{
    struct Case {
        QByteArray header;
        qint64 columns;
        bool loads;
    };
    const Case cases[] = {
        {"Tblo:1", 0, true},  {"Tblo:7", 0, true},  {"Tblo:1.0", 3, true}, {"Tblo:1", 3, true},
        {"Tblo:2", 3, false}, {"Tblo", 3, false},   {"Tblo:", 3, false},
    };
    for (const Case &c : cases) {
        TableFileBuilder b(c.columns, 1);
        b.header = c.header;
        const auto r = load(b.bytes());
        EXPECT_EQ(r->loaded, c.loads) << c.header.constData() << " " << c.columns;
        EXPECT_EQ(r->cautions, c.loads ? QStringList() : QStringList{kBadVersion}) << c.header.constData();
    }
}

TEST(TableFileLoad, TruncatedAtAnyByteIsRefused)
{
    TableFileBuilder b(2, 2);
    b.cells = {{"one", "two"}, {"three", ""}};
    const QByteArray whole = b.bytes();
    ASSERT_TRUE(load(whole)->loaded);
    for (qsizetype n = 0; n < whole.size(); ++n) {
        const auto r = load(whole.left(n));
        EXPECT_FALSE(r->loaded) << n;
        EXPECT_EQ(r->cautions, QStringList{kCannotOpen}) << n;
    }
}

TEST(TableFileLoad, DamagedCountsAreRefusedWithoutAllocating)
{
    const auto withInt32At = [](QByteArray bytes, qsizetype at, qint32 value) {
        QByteArray v;
        BinaryWriter(&v).writeInt32(value);
        bytes.replace(at, 4, v);
        return bytes;
    };
    TableFileBuilder b(2, 1);
    const QByteArray good = b.bytes();
    const qsizetype nAt = 1 + b.header.size();
    qsizetype mAt = nAt + 4;
    for (const QByteArray &s : b.intSettings)
        mAt += 1 + s.size();
    qsizetype firstHeadingAt = mAt + 4 + 1 + b.stringSettings[0].size() + 4;

    QList<QByteArray> damaged{
        withInt32At(good, nAt, 0x7FFFFFFF),
        withInt32At(good, nAt, -1),
        withInt32At(good, nAt, 2), // no row count
        withInt32At(good, mAt, 0x7FFFFFFF),
        withInt32At(good, mAt, -5),
        withInt32At(good, firstHeadingAt, 0x7FFFFFFF),
        withInt32At(good, firstHeadingAt, -1),
    };
    for (const QByteArray &count : {QByteArray("1000000000"), QByteArray("4000000000"), QByteArray("99999999999999999999")}) {
        TableFileBuilder huge(2, 1);
        huge.intSettings[1] = count;
        damaged.append(huge.bytes());
        TableFileBuilder rows(2, 1);
        rows.intSettings[2] = count;
        damaged.append(rows.bytes());
        TableFileBuilder noColumns(0, 0);
        noColumns.intSettings[2] = count;
        damaged.append(noColumns.bytes());
    }
    TableFileBuilder negativeRows(2, 0);
    negativeRows.intSettings[2] = "-4";
    damaged.append(negativeRows.bytes());

    for (int i = 0; i < damaged.size(); ++i) {
        const auto r = load(damaged[i]);
        EXPECT_FALSE(r->loaded) << i;
        EXPECT_EQ(r->cautions, QStringList{kCannotOpen}) << i;
    }
}

// A FIFO blocks whoever opens it and a device gives bytes without end: either in a table's
// place fails at once with the same caution as a missing file.
TEST(TableFileLoad, AFifoOrADeviceLinkFailsAtOnce)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    ASSERT_TRUE(test::makeFifo(dir.filePath("fifo")));
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero")));
    for (const char *name : {"fifo", "zero"}) {
        SCOPED_TRACE(name);
        bool empty = false;
        QStringList cautions;
        // On a thread of its own, as the HTML export reads: its cautions go to its caller.
        ASSERT_TRUE(test::endsWithin(std::chrono::seconds(10), [&] {
            Tabulo table;
            table.caution = [&](const QString &message, const QString &) { cautions.append(message); };
            empty = table.OpenAsTabuloHTML(dir.filePath(name)).isEmpty();
        }));
        EXPECT_TRUE(empty);
        EXPECT_EQ(cautions, QStringList{kCannotOpen});
    }
}

// The reader the HTML export is given hands what stopped a reading to the export, which
// shows it with its own cautions once it has ended, instead of a box of its own.
TEST(TableFileLoad, TheExportsReaderHandsItsCautionsToTheExport)
{
    ScriptedUserInteraction *ui = test::installScriptedUi();
    installTableFileDrawer();
    QStringList cautions;
    const QString missing = QDir::temp().filePath(QStringLiteral("no-such-table.tbu"));
    EXPECT_TRUE(installedTableFileHtml()(missing, [&](const QString &message, const QString &) {
        cautions.append(message);
    }).isEmpty());
    EXPECT_EQ(cautions, QStringList{kCannotOpen});
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui->cautions.isEmpty());
}

TEST(TableFileLoad, EntryPointsGiveNothingForAMissingFile)
{
    ScriptedUserInteraction *ui = test::installScriptedUi();
    const QString missing = QDir::temp().filePath(QStringLiteral("no-such-table.tbu"));
    EXPECT_TRUE(Tabulo().OpenAsTabulo(missing).isNull());
    EXPECT_TRUE(Tabulo().OpenAsTabuloHTML(missing).isEmpty());
    ASSERT_EQ(ui->cautions.size(), 2);
    EXPECT_EQ(ui->cautions[0].message, kCannotOpen);
    EXPECT_EQ(ui->cautions[0].explanation, QStringLiteral("読み込みを中止します。"));
    EXPECT_TRUE(ui->cautions[0].parent.isNull());
}

TEST(TableFileHtml, SmallTableWithEscapedText)
{
    TableFileBuilder b(2, 1);
    b.attributes = {qint32((50 << 16) | 0x10 | 0x40 | 2), qint32((30 << 16) | (1 << 7) | 3)};
    b.headings = {"A&B", ""};
    b.colours = {0xFF0000, 0x0A0B0C};
    b.cells = {{"<B>x</B> & \"q\"", ""}};
    const auto r = load(b.bytes());
    ASSERT_TRUE(r->loaded);
    const qint64 h = rowHeightOf(r->table);
    const QString hs = QString::number(h);
    const QString expected = QStringLiteral("\n<TABLE border=\"1\" cellspacing=\"0\" cellpadding=\"0\" width=\"80\" height=\"")
                             + QString::number(h + 21) + QStringLiteral("\">\n<TR>\n"
                             "<TH width=\"50\"  height=\"19\">A&amp;B</TH>\n"
                             "<TH width=\"30\"  height=\"19\"></TH>\n"
                             "</TR>\n<TR>\n"
                             "<TD height=\"") + hs + QStringLiteral("\" align=\"right\"><B><U><font color=\"#FF0000\">"
                             "&lt;B&gt;x&lt;/B&gt; &amp; &quot;q&quot;</FONT></U></B></TD>\n"
                             "<TD height=\"") + hs + QStringLiteral("\" align=\"left\"><font color=\"#0A0B0C\">　</FONT></TD>\n"
                             "</TR>\n</TABLE>\n");
    EXPECT_EQ(r->table.HTMLList(), expected);
}

TEST(TableFileHtml, NoColumnsGivesEmptyRows)
{
    TableFileBuilder b(0, 2);
    const auto r = load(b.bytes());
    ASSERT_TRUE(r->loaded);
    const QString html = r->table.HTMLList();
    EXPECT_TRUE(html.contains(QStringLiteral("width=\"0\" height=\"") + QString::number(2 * rowHeightOf(r->table) + 21)));
    EXPECT_EQ(html.count(QStringLiteral("<TR>\n</TR>\n")), 3);
}

namespace {

bool isBlack(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(0, 0, 0);
}
bool isWhite(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(255, 255, 255);
}

} // namespace

TEST(TableFilePicture, GridFrameCheckBoxAndTextColour)
{
    TableFileBuilder b(3, 2);
    // An installed font, not one fontconfig stands in for by the locale's preference: the
    // boxes are placed by its metrics.
    b.stringSettings = {"DejaVu Sans"};
    b.attributes = {qint32(50 << 16), qint32((30 << 16) | (1 << 7)), qint32(20 << 16)};
    b.colours = {0xFF0000, 0, 0};
    b.cells = {{"WWWW", "true", ""}, {"", "false", ""}};
    const auto r = load(b.bytes());
    ASSERT_TRUE(r->loaded);
    const QImage picture = r->table.DrawList();
    const qint64 rh = rowHeightOf(r->table);
    ASSERT_EQ(picture.width(), 101);
    ASSERT_EQ(picture.height(), 2 * rh + 21);
    const int bottom = picture.height() - 1;

    // Frame and the solid heading line.
    for (int x : {0, 37, 100}) {
        EXPECT_TRUE(isBlack(picture, x, 0)) << x;
        EXPECT_TRUE(isBlack(picture, x, bottom)) << x;
        EXPECT_TRUE(isBlack(picture, x, 20)) << x;
    }
    for (int y : {0, 9, bottom}) {
        EXPECT_TRUE(isBlack(picture, 0, y)) << y;
        EXPECT_TRUE(isBlack(picture, 100, y)) << y;
    }
    // Heading marks with one pixel free above and below; then dotted column lines.
    EXPECT_TRUE(isWhite(picture, 50, 1));
    EXPECT_TRUE(isBlack(picture, 50, 2));
    EXPECT_TRUE(isBlack(picture, 80, 18));
    EXPECT_TRUE(isWhite(picture, 80, 19));
    EXPECT_TRUE(isBlack(picture, 50, 23));
    EXPECT_TRUE(isBlack(picture, 50, 24));
    EXPECT_TRUE(isWhite(picture, 50, 25));
    // The dotted line between the two rows: two pixels drawn, one left out.
    const int between = int(20 + rh);
    EXPECT_TRUE(isBlack(picture, 3, between));
    EXPECT_TRUE(isBlack(picture, 4, between));
    EXPECT_TRUE(isWhite(picture, 5, between));

    // The checked box of row 0 at x = 52, its top 14 pixels above the baseline, drawn at its
    // own size; the unchecked box of row 1 differs from it.
    const QFontMetricsF metrics(tablepaint::font(r->table.cellFontName(), 12));
    qint64 rowHeight = 0;
    qint64 descent = 0;
    Tabulo::GenFontDescent(r->table.cellFontName(), 12, rowHeight, descent);
    const auto boxMatches = [&](const QImage &boxImage, qint64 rowTop) {
        QImage box(boxImage.size(), QImage::Format_RGB32);
        box.fill(Qt::white);
        QPainter(&box).drawImage(0, 0, boxImage);
        const int top = int(std::trunc(metrics.lineSpacing() + double(rowTop + descent) + 25.0)) - 14;
        int compared = 0;
        // The box of the next row, drawn later, may cover the bottom of a box.
        for (int y = 0; y < qMin<qint64>(box.height(), rh); ++y) {
            for (int x = 0; x < box.width(); ++x) {
                const QPoint at(52 + x, top + y);
                if (at.y() == 20 || at.y() == between || at.y() >= bottom || at.x() == 80)
                    continue; // grid lines are drawn over the cells
                if (picture.pixelColor(at) != box.pixelColor(x, y))
                    return false;
                ++compared;
            }
        }
        return compared > 0;
    };
    ASSERT_FALSE(_x_check1::check1().isNull());
    EXPECT_TRUE(boxMatches(_x_check1::check1(), 0));
    EXPECT_FALSE(boxMatches(_x_check1::check1(), rh));
    EXPECT_TRUE(boxMatches(_x_check0::check0(), rh));

    // Text of the first column in its colour, inside its column only.
    int red = 0;
    for (int y = 21; y < 20 + rh; ++y) {
        for (int x = 1; x < 50; ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                ++red;
        }
    }
    EXPECT_GT(red, 0);
}

TEST(TableFilePicture, TextStaysInItsColumn)
{
    // A short and a long text in the middle column, in every alignment: the columns beside
    // it stay white (a right-aligned cut text may reach the margin's width into the next
    // column). The short text shows; so does the start of the long one when left-aligned.
    for (const QByteArray &text : {QByteArray("1.5"), QByteArray(80, 'M')}) {
        for (qint32 align : {0, 1, 2, 3}) {
            TableFileBuilder b(3, 1);
            // Two places kept free right of the decimal point's column.
            b.attributes = {qint32(40 << 16), qint32((60 << 16) | (2 << 9) | align), qint32(40 << 16)};
            b.cells = {{"", text, ""}};
            const auto r = load(b.bytes());
            ASSERT_TRUE(r->loaded);
            const QImage picture = r->table.DrawList();
            ASSERT_EQ(picture.width(), 141);
            const int reach = align == 2 ? 4 : 0;
            int inside = 0;
            for (int y = 21; y < picture.height() - 1; ++y) {
                for (int x = 1; x < 140; ++x) {
                    if (x == 40 || x == 100)
                        continue; // dotted column lines
                    const bool ink = !isWhite(picture, x, y);
                    if (x > 40 && x < 100) {
                        inside += ink;
                    } else if (x < 40 || x > 100 + reach) {
                        EXPECT_FALSE(ink) << "align " << align << " at " << x << "," << y;
                    }
                }
            }
            if (text.size() < 10 || align == 0) {
                EXPECT_GT(inside, 0) << align;
            }
        }
    }
}

TEST(TableFilePicture, OversizedTableGivesNoPicture)
{
    TableFileBuilder b(2, 1);
    b.attributes = {qint32(0xFFFF0000), qint32(0xFFFF0000)};
    const auto r = load(b.bytes());
    ASSERT_TRUE(r->loaded);
    EXPECT_TRUE(r->table.DrawList().isNull());

    TableFileBuilder none(0, 3);
    const auto empty = load(none.bytes());
    ASSERT_TRUE(empty->loaded);
    const QImage narrow = empty->table.DrawList();
    EXPECT_EQ(narrow.width(), 1);
    EXPECT_EQ(narrow.height(), 3 * rowHeightOf(empty->table) + 21);
}

TEST(TableFilePicture, LinkCardsDrawTableFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.tbu"));
    TableFileBuilder b(2, 1);
    b.cells = {{"1", "2"}};
    ASSERT_TRUE(test::writeFile(path, b.bytes()));
    installTableFileDrawer();
    const QImage picture = linkTargetPicture(QStringLiteral("tbloFile"), path).image();
    EXPECT_EQ(picture.width(), 101);
    EXPECT_FALSE(Tabulo().OpenAsTabuloHTML(path).isEmpty());
}

TEST(TableFilePicture, DecimalPointsStandOneUnderTheOther)
{
    TableFileBuilder b(1, 3);
    b.attributes = {qint32((120 << 16) | (1 << 9) | 3)};
    b.cells = {{"1.5"}, {"12345.5"}, {"12.5"}};
    const auto r = load(b.bytes());
    ASSERT_TRUE(r->loaded);
    const QImage picture = r->table.DrawList();
    const qint64 rh = rowHeightOf(r->table);
    // The rightmost and leftmost ink of each row's text, grid lines left out.
    const auto inkRange = [&](qint64 row) {
        int first = -1;
        int last = -1;
        for (int y = int(21 + row * rh); y < int(20 + (row + 1) * rh) && y < picture.height() - 1; ++y) {
            for (int x = 1; x < 120; ++x) {
                if (!isWhite(picture, x, y)) {
                    first = first < 0 ? x : qMin(first, x);
                    last = qMax(last, x);
                }
            }
        }
        return std::pair{first, last};
    };
    const auto [first0, last0] = inkRange(0);
    const auto [first1, last1] = inkRange(1);
    const auto [first2, last2] = inkRange(2);
    ASSERT_GT(first0, 0);
    EXPECT_LT(first1, first2);
    EXPECT_LT(first2, first0);
    // The integer parts end at 120 - 2 * 4 - 1 * (12 - 2) = 102; the same ".5" follows each,
    // in the place kept free for it.
    EXPECT_NEAR(last0, last1, 1);
    EXPECT_NEAR(last0, last2, 1);
    EXPECT_GT(last0, 102);
    EXPECT_LT(last0, 119);
}

TEST(TableFilePicture, ATooWideTextAlignedRightShowsItsEnd)
{
    // One column of 80 pixels, the text in row 0, and the same text right-aligned in a column
    // wide enough for it as what its end must look like.
    const auto drawn = [](const QByteArray &text, qint32 width, qint32 align) {
        TableFileBuilder b(1, 1);
        b.attributes = {qint32((width << 16) | align)};
        b.cells = {{text}};
        const auto r = load(b.bytes());
        EXPECT_TRUE(r->loaded);
        return std::pair{r->table.DrawList(), rowHeightOf(r->table)};
    };
    // The ink of the body row, as columns from the left edge: for each x the lowest and
    // highest row with ink (grid lines left out).
    struct Ink {
        int first = -1, last = -1;
        QList<std::pair<int, int>> rows; // per x: top and bottom of the ink, or -1
    };
    const auto inkOf = [](const QImage &picture, qint64 rh, int width) {
        Ink ink;
        for (int x = 1; x < width; ++x) {
            int top = -1, bottom = -1;
            for (int y = 21; y < int(20 + rh) && y < picture.height() - 1; ++y) {
                if (!isWhite(picture, x, y)) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }
            ink.rows.append({top, bottom});
            if (top >= 0) {
                ink.first = ink.first < 0 ? x : ink.first;
                ink.last = x;
            }
        }
        return ink;
    };
    struct Case {
        QByteArray text;
        qint32 align;
    };
    for (const Case &c : {Case{"0123456789ABCDEF", 2}, Case{"12345678901234.5", 3}, Case{"12345678901234", 2},
                          Case{"98765432109876", 3}}) {
        SCOPED_TRACE(c.text.toStdString() + " align " + std::to_string(c.align));
        const auto [cut, rh] = drawn(c.text, 80, c.align);
        const auto [whole, rhWhole] = drawn(c.text, 400, 2);
        const Ink a = inkOf(cut, rh, 80);
        const Ink b = inkOf(whole, rhWhole, 400);
        ASSERT_GT(a.first, 0);
        ASSERT_GT(b.first, 0);
        // It ends where the text ends in a column where it fits: at the right margin.
        EXPECT_NEAR(80 - a.last, 400 - b.last, 1);
        EXPECT_GE(a.first, 4) << "inside the margin";
        // Its last characters are those of the text (glyphs may sit a pixel apart).
        const auto sameColumn = [](std::pair<int, int> x, std::pair<int, int> y) {
            return std::abs(x.first - y.first) <= 1 && std::abs(x.second - y.second) <= 1;
        };
        int matching = 0;
        for (int dx = 1; dx < 21; ++dx) {
            const auto column = a.rows[a.last - 1 - dx];
            for (int shift : {-1, 0, 1})
                if (sameColumn(column, b.rows[b.last - 1 - dx + shift])) {
                    ++matching;
                    break;
                }
        }
        EXPECT_GE(matching, 18);
        // The cut is marked: the first ink is an ellipsis, low dots, not a character's height.
        const auto height = [](std::pair<int, int> c) { return c.first < 0 ? 0 : c.second - c.first + 1; };
        int tallest = 0;
        for (int x = a.first; x < a.first + 3; ++x)
            tallest = qMax(tallest, height(a.rows[x - 1]));
        int textHeight = 0;
        for (const auto &c : b.rows)
            textHeight = qMax(textHeight, height(c));
        EXPECT_LT(tallest * 2, textHeight);
    }
}
