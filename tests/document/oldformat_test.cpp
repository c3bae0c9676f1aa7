// The reader of the oldest single-file documents: the record stream, the settings upgrade,
// damaged files, and the pictures and style runs from the resource fork.
#include "document/page/page.h"

#include "common/appsettings.h"
#include "common/bundletools.h"
#include "common/filekinds.h"
#include "common/typecodes.h"
#include "common/styledtext.h"
#include "common/textencoding.h"
#include "document/page/documentfile.h"
#include "document/page/documentkind.h"
#include "document/archive/oldformat.h"
#include "document/oldformat_maker.h"
#include "document/pagerecords.h"
#include "document/pagetesthost.h"
#include "document/page/rsrcpictures.h"
#include "common/quickdraw/quickdrawpict.h"
#include "platform/forkbuilder.h"
#include "support/testutil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pinloft {
namespace {

using test::OldStream;

// A picture of one colour encoded in format ("png", "jpeg").
QByteArray encoded(const char *format, QColor colour, int w, int h)
{
    // RGB32 has no alpha channel, so the encoded picture is opaque and a pixel read back can be
    // compared with a plain colour.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return out;
}

// PNG keeps pixels exactly, which lets a test compare a decoded pixel with the colour given here.
// The size can differ per call so that two pictures in one file can be told apart.
QByteArray png(QColor colour, int w = 3, int h = 2)
{
    return encoded("png", colour, w, h);
}

// JPEG is lossy, so the test that uses this checks the decoded size of 8 by 8 and not the colour.
QByteArray jpeg(QColor colour)
{
    return encoded("jpeg", colour, 8, 8);
}

// A test builds a stream with start() and item(), appends the item and figure counts in between,
// and hands the bytes to write(), which also points the page at the file. The load is then run by
// the test itself.
class OldBoardTest : public test::ScriptedDocumentTest
{
protected:
    void SetUp() override
    {
        ScriptedDocumentTest::SetUp();
        // These values are what the settings upgrade copies into a board: 11 turns up in
        // pPref[41], 4 in pPref[44] and the colour in pPref[22]. They differ from one another and
        // from the 1000 + index values of start(), so a setting taken from the wrong place shows.
        gAppSettings().gPref[62] = 11;
        gAppSettings().gPref[63] = 12;
        gAppSettings().gPref[64] = 3;
        gAppSettings().gPref[65] = 4;
        gAppSettings().gClr[27] = 0x66CCCC;
        newPage();
        // The file has to exist before a test passes its path to gAlsPath_ex, because the tests
        // expect that link to resolve back to this path.
        linked = dir.filePath("linked.txt");
        ASSERT_TRUE(test::writeFile(linked, "hello"));
    }

    // The file at "board.pnl" with the data fork given and, when resources are given, an
    // AppleDouble header beside it holding them.
    QString write(const QByteArray &data, const QList<test::ForkResource> &resources = {})
    {
        // The name is fixed, so each call replaces the data written before. A header file from an
        // earlier call stays beside it when the later call gives no resources; a test that wants
        // it gone removes it itself.
        const QString path = dir.filePath("board.pnl");
        EXPECT_TRUE(test::writeFile(path, data));
        if (!resources.isEmpty()) {
            // The first four of the eight characters are the type code, which gGetType later
            // returns as "Panl".
            EXPECT_TRUE(test::writeFile(dir.filePath("._board.pnl"),
                                        test::buildAppleDouble(test::buildResourceFork(resources), "PanlqWv4")));
        }
        // Both paths are set so that a test may go on with either LoadOldBoard() or LoadContent().
        page.pDoc = path;
        page.pIdxPath = path;
        return path;
    }

    // Header, settings 0 to 44 (pPref(0) stored as given, pPref(22) 5, every other one
    // 1000 + its index) and two strings.
    static OldStream start(qint32 bound = 80, const QByteArray &header = "panel:x:y:z:3")
    {
        // The stream ends after the strings, so the caller must go on with the item count, the
        // items, the figure count and the figures, in that order. A value such as 1021 tells which
        // index it was written for. The fifth field of the header, 3 by default, is the version.
        OldStream s;
        s.header(header).i32(45);
        s.i32(bound);
        for (qint32 i = 1; i < 45; ++i)
            s.i32(i == 22 ? 5 : 1000 + i);
        s.i32(2).str("10").str("Osaka");
        return s;
    }

    // The head starts with a tab because the kind is its first field; frame, background colour,
    // locked flag and uflg follow. The geometry is x, y, width and height. The caller must then
    // add what the kind needs: a byte run for "text", a scale string for "pict", a link run for
    // "textFile" and "webFile", a link run and a scale for "pictFile", and nothing for "del".
    static void item(OldStream &s, const QByteArray &kind, const QByteArray &head = "\t1\t255\t\t0",
                     const QByteArray &geometry = "10\t20\t100\t50")
    {
        s.str(kind + head).str(geometry);
    }

    // Checks that a failed load left the page as it was in the snapshot taken before. The counts
    // are compared with 0, so this fits only a page that held no items or figures beforehand.
    void expectUnchanged(const test::PageRecords &before)
    {
        EXPECT_EQ(page.pPref, before.pref);
        EXPECT_EQ(page.pPrefS, before.prefS);
        EXPECT_EQ(page.pCIcnt, 0);
        EXPECT_EQ(page.pCItem, before.items);
        EXPECT_EQ(page.pDIcnt, 0);
        EXPECT_EQ(page.pDItem, before.figures);
        EXPECT_EQ(page.pGroup, before.groups);
        EXPECT_FALSE(page.pOld);
        EXPECT_EQ(page.pCaution, 0);
    }

    // Path of an existing text file, the target of the links that are meant to resolve.
    QString linked;
};

// One item of each kind goes through a single stream, so a kind that read too much or too little
// would spoil the ones after it. Two of the six links or items are given unusable link data and
// must turn into "del" without stopping the load.
TEST_F(OldBoardTest, ReadsSettingsItemsAndFigures)
{
    OldStream s = start();
    s.i32(6);
    item(s, "text", "\t1\t16777215\tTrue\t1", "1\t2\t3\t4");
    s.run("abc");
    item(s, "pict");
    s.str("150");
    item(s, "textFile");
    s.run(gAlsPath_ex(linked));
    // An unresolvable picture link still has its scale in the stream.
    item(s, "pictFile");
    s.run(QByteArray()).str("80");
    // A "del" item has nothing after its geometry; the next item's head follows at once.
    item(s, "del");
    item(s, "webFile");
    s.run(QByteArray("junk"));
    s.i32(2);
    // A figure is a string of kind, colour, pen and fill, then one string for each of its two
    // points. The fill is left empty here, which must read as -1.
    s.str("rect\t255\t2\t").str("1\t2").str("30\t40");
    s.str("oval\t0\t1\t65280").str("-5\t6").str("7\t8");
    write(s.bytes());

    ASSERT_TRUE(page.LoadOldBoard());
    EXPECT_EQ(page.pPref[22], 5);
    EXPECT_EQ(page.pPref[21], 1021);
    EXPECT_EQ(page.pPrefS[1], "Osaka");
    ASSERT_EQ(page.pCIcnt, 6);
    // Entry 0 of the array is a placeholder and items count from 1, so six items make seven
    // entries.
    ASSERT_EQ(page.pCItem.size(), 7);

    const ItemRecord &text = page.pCItem[1];
    EXPECT_EQ(text.kind, "text");
    EXPECT_EQ(text.gno, 0);
    EXPECT_EQ(text.frame, 1);
    EXPECT_EQ(text.bkclr, 16777215);
    EXPECT_EQ(text.locked, true);
    EXPECT_EQ(text.uflg, 1);
    EXPECT_EQ(text.x, 1);
    EXPECT_EQ(text.h, 4);
    EXPECT_EQ(text.selected, false);
    EXPECT_EQ(text.effect(), false);
    EXPECT_EQ(text.item, "abc");
    // The file has no "styl" resource, yet the item still gets a style record that holds its text.
    EXPECT_EQ(gStyleSet(text.style().value_or(QByteArray())).text(), "abc");
    EXPECT_TRUE(text.itemA.has_value());
    EXPECT_FALSE(text.effStr().has_value());
    EXPECT_FALSE(text.enco.has_value());

    EXPECT_EQ(page.pCItem[2].scale, 150);
    EXPECT_EQ(page.pCItem[2].locked, false);
    EXPECT_EQ(page.pCItem[3].kind, "textFile");
    EXPECT_EQ(page.pCItem[3].path, linked);
    // A lost link changes the kind to "del" but keeps the fields that were read: an empty path and
    // the scale of 80. The item stored as "del" in the file, number 5, has no path value at all.
    EXPECT_EQ(page.pCItem[4].kind, "del");
    EXPECT_EQ(page.pCItem[4].path, "");
    EXPECT_EQ(page.pCItem[4].scale, 80);
    EXPECT_EQ(page.pCItem[5].kind, "del");
    EXPECT_FALSE(page.pCItem[5].path.has_value());
    EXPECT_EQ(page.pCItem[6].kind, "del");

    // One plain box per lost link, no caution.
    ASSERT_EQ(ui->cautions.size(), 2);
    for (const CautionBox &box : ui->cautions) {
        EXPECT_EQ(box.message, "ファイルの所在が不明です。このデータは無視します。");
        EXPECT_TRUE(box.explanation.isEmpty());
    }

    ASSERT_EQ(page.pDIcnt, 2);
    // The points "1\t2" and "30\t40" are held as x1, x2, y1, y2, hence 1, 30, 2, 40. Then come pen
    // 2, colour 255 and -1 for the empty fill.
    EXPECT_EQ(page.pDItem[1], (FigureRecord{"rect", 0, 1, 30, 2, 40, 2, 255, -1, false}));
    EXPECT_EQ(page.pDItem[2].colorF, 65280);
    EXPECT_EQ(page.pDItem[2].x1, -5);

    EXPECT_TRUE(page.pOld);
    EXPECT_EQ(page.pCaution, 0);
    EXPECT_TRUE(page.pDateC.isValid());
    EXPECT_TRUE(page.pDateM.isValid());
    ASSERT_EQ(page.pGroup.size(), 1);
}

TEST_F(OldBoardTest, EmptyBoardStillTakesSettingsAndUpgrades)
{
    // A first setting of 61 is below 80, so the load raises it to 80 and sets pCaution, even with
    // no items to show. No box appears for this.
    OldStream s = start(61, "panel:::");
    s.i32(0).i32(0);
    write(s.bytes());
    const auto groups = page.pGroup;
    ASSERT_TRUE(page.LoadOldBoard());
    EXPECT_EQ(page.pCIcnt, 0);
    EXPECT_EQ(page.pCItem.size(), 1);
    EXPECT_EQ(page.pDItem.size(), 1);
    EXPECT_EQ(page.pGroup, groups);
    EXPECT_EQ(page.pPref[0], 80);
    EXPECT_EQ(page.pCaution, 1);
    EXPECT_TRUE(ui->cautions.isEmpty());
}

// Two upgrades are told apart. A version below 2, with "x" counting as 0, replaces pPref[22] by
// the colour from SetUp. A first setting of 60 becomes 80, sets pCaution and replaces pPref[41]
// and pPref[44]: 1041 turns into 11 and 1044 into 4. Version 2 with 80 is the case where neither
// applies.
TEST_F(OldBoardTest, SettingsUpgradeByBoundAndVersion)
{
    struct Case {
        qint32 bound;
        QByteArray header;
        bool caution;
        qint64 pref22;
    };
    const Case cases[] = {
        {80, "panel:a:b:c:1", false, 0x66CCCC},
        {80, "panel:a:b:c:0.9", false, 0x66CCCC},
        {80, "panel:a:b:c:x", false, 0x66CCCC}, // no number: version 0
        {60, "panel:a:b:c:2", true, 5},
        {60, "panel:a:b:c:3", true, 5},
        {80, "panel:a:b:c:2", false, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header.toStdString() + " bound " + std::to_string(c.bound));
        // A new page for each case keeps values upgraded in one case from passing for the result
        // of the next.
        Page fresh;
        fresh.InitApp();
        OldStream s = start(c.bound, c.header);
        s.i32(0).i32(0);
        write(s.bytes());
        // write() sets the path on the fixture's own page, so it has to run before the path is
        // copied from there.
        fresh.pDoc = page.pDoc;
        ASSERT_TRUE(fresh.LoadOldBoard());
        EXPECT_EQ(fresh.pCaution, c.caution ? 1 : 0);
        EXPECT_EQ(fresh.pPref[0], 80);
        EXPECT_EQ(fresh.pPref[22], c.pref22);
        EXPECT_EQ(fresh.pPref[41], c.caution ? 11 : 1041);
        EXPECT_EQ(fresh.pPref[44], c.caution ? 4 : 1044);
    }
}

TEST_F(OldBoardTest, OtherFormatShowsTheCautionAndChangesNothing)
{
    const test::PageRecords before = test::PageRecords::of(page);
    // What follows the header is a valid empty board, so the header alone can cause the refusal.
    // "Panel" with a capital shows that the first field is matched by case.
    for (const QByteArray &header : {QByteArray("Panel:1:2:3:4"), QByteArray("clip:1"), QByteArray()}) {
        OldStream s = start(80, header);
        s.i32(0).i32(0);
        write(s.bytes());
        EXPECT_FALSE(page.LoadOldBoard());
    }
    write("not scrambled at all");
    EXPECT_FALSE(page.LoadOldBoard());
    // The boxes are not cleared between loads: three headers and the unscrambled file add up to
    // four.
    ASSERT_EQ(ui->cautions.size(), 4);
    for (const CautionBox &box : ui->cautions) {
        EXPECT_EQ(box.message, "書類の形式が正しくないので、開けません。");
        EXPECT_EQ(box.explanation, "(4)");
    }
    expectUnchanged(before);
}

TEST_F(OldBoardTest, EveryTruncationFailsWithAMessageAndChangesNothing)
{
    // The stream has settings, strings, a text run, a link with its scale and a figure, so the
    // cuts fall inside each of these sorts of element.
    OldStream s = start();
    s.i32(2);
    item(s, "text");
    s.run("card");
    item(s, "pictFile");
    s.run(gAlsPath_ex(linked)).str("100");
    s.i32(1).str("line\t0\t1\t").str("0\t0").str("9\t9");
    const QByteArray whole = s.bytes();
    const test::PageRecords before = test::PageRecords::of(page);
    // The cuts run from an empty file to one that lacks just its last byte, the end of the
    // figure's second point.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        write(whole.left(cut));
        // Without this the boxes of earlier cuts would add up, and the check for exactly one per
        // failure would not hold.
        ui->cautions.clear();
        EXPECT_FALSE(page.LoadOldBoard());
        EXPECT_EQ(ui->cautions.size(), 1);
        expectUnchanged(before);
    }
    // The uncut stream must load, which shows that the failures above came from the cuts and not
    // from the data.
    write(whole);
    EXPECT_TRUE(page.LoadOldBoard());
}

TEST_F(OldBoardTest, HugeAndNegativeCounts)
{
    const test::PageRecords before = test::PageRecords::of(page);
    // Counts far beyond the data end at its end, without reserving for them.
    for (int at = 0; at < 4; ++at) {
        OldStream s;
        s.header("panel:::");
        // The four counts are those of settings, strings, items and figures, and one of them at a
        // time is huge. With the first one huge, only the 12 bytes of the other three counts
        // follow it, so the reader runs out after three settings.
        for (int section = 0; section < 4; ++section)
            s.i32(section == at ? 0x7FFFFFFF : 0);
        write(s.bytes());
        EXPECT_FALSE(page.LoadOldBoard());
        expectUnchanged(before);
    }
    // A huge byte run and a negative one.
    for (qint32 length : {0x7FFFFFFF, -1}) {
        // The length is written by hand in place of run(), with only the four bytes of the figure
        // count behind it. Were -1 taken as an empty run, those four bytes would be read as no
        // figures and the load would succeed; so a negative length must fail, unlike a negative
        // count.
        OldStream s = start();
        s.i32(1);
        item(s, "text");
        s.i32(length).i32(0);
        write(s.bytes());
        EXPECT_FALSE(page.LoadOldBoard());
        expectUnchanged(before);
    }
    // Negative counts read no records; the counts stay in step with the arrays.
    OldStream s = start();
    // The stored -3 and -1 must not reach pCIcnt and pDIcnt, which come out as 0.
    s.i32(-3).i32(-1);
    write(s.bytes());
    ASSERT_TRUE(page.LoadOldBoard());
    EXPECT_EQ(page.pCIcnt, 0);
    EXPECT_EQ(page.pDIcnt, 0);
}

TEST_F(OldBoardTest, SettingsBeyondTheArraysAreDropped)
{
    // The file holds 100 settings and 15 strings, more than the page keeps. The surplus must still
    // be read past, or the item count would be taken from the middle of it.
    OldStream s;
    s.header("panel:::").i32(100);
    for (qint32 i = 0; i < 100; ++i)
        s.i32(i == 0 ? 80 : i);
    s.i32(15);
    for (int i = 0; i < 15; ++i)
        s.str(QByteArray::number(i));
    s.i32(1);
    item(s, "pict");
    s.str("75").i32(0);
    write(s.bytes());
    ASSERT_TRUE(page.LoadOldBoard());
    EXPECT_EQ(page.pPref[80], 80);
    EXPECT_EQ(page.pPrefS[10], "10");
    EXPECT_EQ(page.pCItem[1].scale, 75); // the stream stayed in step
}

// Resource numbers start at 1128 and count separately for "text" and "pict" items. Item 5 is the
// second "pict" and takes PICT 1129; item 6 is the second "text" and takes styl 1129. The
// "pictFile" and "del" items between them use up no number.
TEST_F(OldBoardTest, ResourcesAreNumberedPerKind)
{
    OldStream s = start();
    s.i32(6);
    item(s, "text");
    s.run("one");
    item(s, "pict");
    s.str("100");
    item(s, "pictFile");
    s.run(gAlsPath_ex(linked)).str("100");
    item(s, "del");
    item(s, "pict");
    s.str("100");
    item(s, "text");
    s.run("two");
    s.i32(0);
    write(s.bytes(), {
        {"PICT", 1128, {}, png(Qt::red)},
        {"PICT", 1129, {}, png(Qt::blue, 5, 4)},
        {"PICT", 1130, {}, png(Qt::green)}, // more resources than items: ignored
        {"styl", 1128, {}, test::stylResource({{0, 16384, 0x100, 18}})},
        {"styl", 1129, {}, test::stylResource({{0, 3, 0, 9, 255, 0, 0}})},
    });
    ASSERT_TRUE(page.LoadOldBoard());
    ASSERT_TRUE(page.pCItem[2].pict().has_value());
    EXPECT_EQ(page.pCItem[2].pict()->image().pixelColor(0, 0), QColor(Qt::red));
    ASSERT_TRUE(page.pCItem[5].pict().has_value());
    // The 5 by 4 size belongs to PICT 1129 alone, so it proves which resource was taken.
    EXPECT_EQ(page.pCItem[5].pict()->size(), QSize(5, 4));
    EXPECT_FALSE(page.pCItem[3].pict().has_value());

    const StyledText first = gStyleSet(*page.pCItem[1].style());
    ASSERT_EQ(first.runs.size(), 1);
    EXPECT_TRUE(first.runs[0].bold);
    EXPECT_EQ(first.runs[0].size, 18);
    const StyledText second = gStyleSet(*page.pCItem[6].style());
    ASSERT_EQ(second.runs.size(), 1);
    EXPECT_EQ(second.runs[0].font, "Geneva");
    // stylResource() writes the red of 255 as the 16-bit value 0xFF00, and it comes back as 0xFF
    // in the top byte of the colour.
    EXPECT_EQ(second.runs[0].colour, 0xFF0000);
    EXPECT_EQ(second.runs[0].text, "two");
}

TEST_F(OldBoardTest, MissingResourcesLeaveItemsPlain)
{
    // The number 1129 is left out of the "styl" resources. The second text must come out plain and
    // the third must still take 1130, so a gap does not shift the later items.
    OldStream s = start();
    s.i32(4);
    for (const char *text : {"a", "b", "c"}) {
        item(s, "text");
        s.run(text);
    }
    item(s, "pict");
    s.str("100");
    s.i32(0);
    write(s.bytes(), {
        {"styl", 1128, {}, test::stylResource({{0, 16384, 0x200, 10}})},
        {"styl", 1130, {}, test::stylResource({{0, 16384, 0x400, 11}})},
        {"PICT", 1128, {}, QByteArray("\x00\x0A\x00\x00\x00\x00\x00\x10\x00\x10\x11\x01\xFF", 13)},
    });
    ASSERT_TRUE(page.LoadOldBoard());
    EXPECT_TRUE(gStyleSet(*page.pCItem[1].style()).runs[0].italic);
    const StyledText plain = gStyleSet(*page.pCItem[2].style());
    ASSERT_EQ(plain.runs.size(), 1);
    EXPECT_EQ(plain.runs[0].text, "b");
    EXPECT_EQ(plain.runs[0].font, "");
    // Text without a style resource falls back to the size in pPref[1], which start() stored as
    // 1001, and to an empty font name.
    EXPECT_EQ(plain.runs[0].size, double(page.pPref[1]));
    EXPECT_TRUE(gStyleSet(*page.pCItem[3].style()).runs[0].underline);
    // A drawing that is no embedded picture is not shown, and says nothing.
    EXPECT_FALSE(page.pCItem[4].pict().has_value());
    EXPECT_TRUE(ui->cautions.isEmpty());
}

TEST_F(OldBoardTest, StyleRunsApplyToShiftJisText)
{
    // "日本語abc" in Shift-JIS: six bytes of Japanese, then three letters.
    const QByteArray text = gEncEncode(QStringLiteral("日本語abc"), TextEncoding::MacJapanese);
    // Three Japanese characters of two bytes and three letters of one make nine bytes; the second
    // run's start of 6 below depends on this.
    ASSERT_EQ(text.size(), 9);
    OldStream s = start();
    s.i32(1);
    item(s, "text");
    s.run(text).i32(0);
    // Runs start at byte offsets: the Japanese in bold Osaka 14, the letters in red Geneva.
    write(s.bytes(), {{"styl", 1128, {}, test::stylResource({{0, 16384, 0x100, 14}, {6, 3, 0, 12, 255, 0, 0}})}});
    ASSERT_TRUE(page.LoadOldBoard());
    EXPECT_EQ(page.pCItem[1].item, QStringLiteral("日本語abc"));
    const StyledText styled = gStyleSet(*page.pCItem[1].style());
    // The text has only six characters, so a start of 6 counted in characters would leave nothing
    // for the second run. Two runs split before "abc" show that the offset is applied to the bytes
    // before decoding.
    ASSERT_EQ(styled.runs.size(), 2);
    EXPECT_EQ(styled.runs[0].text, QStringLiteral("日本語"));
    EXPECT_EQ(styled.runs[0].font, "Osaka");
    EXPECT_TRUE(styled.runs[0].bold);
    EXPECT_EQ(styled.runs[1].text, "abc");
    EXPECT_EQ(styled.runs[1].font, "Geneva");
    EXPECT_EQ(styled.runs[1].colour, 0xFF0000);
}

// A document copied from a Mac with its "._" header file: the codes and the pictures are
// there, and the loader takes it as the opener does. Without the header file the header at
// its start tells its format.
// Opened, the oldest boards' placements come into range as those of other documents do.
TEST_F(OldBoardTest, OpenedPlacementsAreBroughtIntoRange)
{
    OldStream s = start();
    s.i32(1);
    item(s, "text", "\t1\t255\t\t0", "-300000000\t7\t300000000\t-5");
    s.run("far");
    s.i32(2);
    s.str("lineTE\t255\t99\t").str("-300000000\t1").str("2\t300000000");
    s.str("rect\t255\t-3\t").str("1\t2").str("30\t40");
    write(s.bytes());

    // Through LoadContent(), positions are held within 100,000,000 either way and sizes between 0
    // and 100,000,000: x goes from -300,000,000 to -100,000,000 and the height from -5 to 0, while
    // y stays 7. Pens are held between 0 and 5, so 99 becomes 5 and -3 becomes 0.
    ASSERT_TRUE(page.LoadContent());
    EXPECT_EQ(page.pCItem[1].x, -100'000'000);
    EXPECT_EQ(page.pCItem[1].y, 7);
    EXPECT_EQ(page.pCItem[1].w, 100'000'000);
    EXPECT_EQ(page.pCItem[1].h, 0);
    EXPECT_EQ(page.pDItem[1].x1, -100'000'000);
    EXPECT_EQ(page.pDItem[1].y2, 100'000'000);
    EXPECT_EQ(page.pDItem[1].pen, 5);
    EXPECT_EQ(page.pDItem[2].pen, 0);
}

TEST_F(OldBoardTest, FromAMacWithItsSidecarOpensWithItsPictures)
{
    // A PICT file starts with 512 bytes that a PICT resource does not have, so they are cut off
    // before the data goes into the resource fork.
    const QByteArray direct = test::readFile(test::fixturePath("pict/direct32.pict")).mid(512);
    const QByteArray indexed = test::readFile(test::fixturePath("pict/indexed8.pict")).mid(512);
    ASSERT_FALSE(direct.isEmpty());
    OldStream s = start();
    s.i32(3);
    item(s, "pict");
    s.str("100");
    item(s, "text");
    s.run("memo");
    item(s, "pict");
    s.str("100");
    s.i32(0);
    const QString path = write(s.bytes(), {{"PICT", 1128, {}, direct}, {"PICT", 1129, {}, indexed}});
    EXPECT_EQ(FolderItemEx::gGetType(path), "Panl");
    EXPECT_EQ(gDocumentKind(path), kOldestSingleFile);
    ASSERT_TRUE(page.LoadContent());
    EXPECT_TRUE(page.pOld);
    ASSERT_TRUE(page.pCItem[1].pict().has_value());
    // These are real drawings and not embedded PNG or JPEG data, so the expected picture comes
    // from decoding the same bytes directly.
    EXPECT_EQ(*page.pCItem[1].pict(), pict::decode(direct));
    EXPECT_EQ(page.pCItem[1].pict()->size(), QSize(37, 23));
    ASSERT_TRUE(page.pCItem[3].pict().has_value());
    EXPECT_EQ(page.pCItem[3].pict()->size(), QSize(41, 17));
    EXPECT_EQ(page.pCItem[3].pict()->image().pixelColor(2, 2), QColor(Qt::white));

    // The same file without its header file: no codes, no pictures, still the oldest format.
    ASSERT_TRUE(QFile::remove(dir.filePath("._board.pnl")));
    EXPECT_EQ(gDocumentKind(path), kOldestSingleFile);
    // A page of its own, loaded from the path as opening it loads it.
    const auto load = [this](Page &fresh, const QString &at) {
        // The path is set after InitApp() and before LoadContent(), which takes no argument and
        // works from the page's own fields.
        fresh.pBrd = &host;
        fresh.InitApp();
        fresh.pIdxPath = at;
        return fresh.LoadContent();
    };
    Page plain;
    ASSERT_TRUE(load(plain, path));
    EXPECT_TRUE(plain.pOld);
    // Losing the resources costs only the pictures: the three items themselves come from the data
    // fork.
    EXPECT_EQ(plain.pCIcnt, 3);
    EXPECT_FALSE(plain.pCItem[1].pict().has_value());

    // A plain file under an older package's name: the header tells the loader its format as
    // it tells the opener.
    const QString renamed = dir.filePath("board.pnld");
    // The rename comes last because the checks above still need the file under its first name.
    ASSERT_TRUE(QFile::rename(path, renamed));
    EXPECT_EQ(DocumentFile::of(renamed).kind, DocumentFile::Kind::OldestFile);
    Page named;
    ASSERT_TRUE(load(named, renamed));
    EXPECT_TRUE(named.pOld);
    EXPECT_EQ(named.pCIcnt, 3);
}

TEST(OldFormatFields, Numbers)
{
    // The longest numeric start of the text counts, after leading spaces, and the fraction is
    // dropped toward zero: "-3.7" gives -3, not -4. An exponent without digits is ignored, so "2e"
    // is 2. Values out of range stop at the limits of qint64, and text with no number gives 0.
    const std::pair<const char *, qint64> cases[] = {
        {"12", 12},       {"12.9", 12},   {"-3.7", -3},   {" 42x", 42}, {"+5", 5},
        {"abc", 0},       {"", 0},        {"-", 0},       {".5", 0},    {"1e3", 1000},
        {"2e", 2},        {"1e400", std::numeric_limits<qint64>::max()},
        {"-1e400", std::numeric_limits<qint64>::min()}, {"-1E-400", 0}, {"12\t9", 12},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(gOldNumber(text), value) << text;
}

TEST(OldFormatFields, FieldsFlagsAndFills)
{
    // Fields count from 1 and an empty field keeps its place, so the third field here is the gap
    // between the two tabs. A number past the last field gives empty text, not an error.
    EXPECT_EQ(gOldField("a\tb\t\td", '\t', 2), "b");
    EXPECT_EQ(gOldField("a\tb\t\td", '\t', 3), "");
    EXPECT_EQ(gOldField("a\tb", '\t', 5), "");
    EXPECT_EQ(gOldField("panel", ':', 1), "panel");
    EXPECT_FALSE(gOldFlag(""));
    EXPECT_TRUE(gOldFlag("True"));
    EXPECT_TRUE(gOldFlag("1"));
    EXPECT_FALSE(gOldFlag("False"));
    // An empty fill has to stay distinct from "0", which is a colour of its own.
    EXPECT_EQ(gOldFill(""), -1);
    EXPECT_EQ(gOldFill("0"), 0);
}

TEST(OldPictures, EmbeddedImagesAreFoundOthersGiveNothing)
{
    // The length is passed because the data starts with a zero byte, at which a plain string
    // constructor would stop.
    const QByteArray junk("\x00\x10\x00\x00\x00\x00\x00\x20\x00\x20\x00\x11\x02\xFF\x0C\x00\x82\x00", 18);
    // The JPEG starts 58 bytes in, after 18 bytes of drawing data and 40 of filler, and two more
    // bytes follow it. It must be found at that offset and decoded despite the tail.
    const QImage embedded = gOldPictImage(junk + QByteArray(40, '\x01') + jpeg(Qt::white) + QByteArray("\x00\xFF", 2));
    ASSERT_FALSE(embedded.isNull());
    EXPECT_EQ(embedded.size(), QSize(8, 8));
    EXPECT_FALSE(gOldPictImage(junk + png(Qt::red)).isNull());
    EXPECT_TRUE(gOldPictImage(junk).isNull());
    // These bytes begin as a JPEG does but cannot be decoded, so finding the start mark is not
    // enough to give an image.
    EXPECT_TRUE(gOldPictImage(junk + QByteArray("\xFF\xD8\xFF\xE0 broken", 11)).isNull());
    EXPECT_TRUE(gOldPictImage({}).isNull());
}

} // namespace
} // namespace pinloft
