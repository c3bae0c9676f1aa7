// The "items" file of container documents.
#include "document/archive/containeritems.h"

#include "common/styledtext.h"
#include "document/oldformat_maker.h"
#include "common/stylerun_maker.h"

#include <gtest/gtest.h>

namespace pinloft {
namespace {

using test::OldStream;

// The ten common fields of an item record.
void common(OldStream &s, const QByteArray &kind, const QByteArray &uflg = "0", const QByteArray &locked = "",
            const QByteArray &gno = "2")
{
    // Goes in the order gno, frame, bkclr, locked, uflg, x, y, w, h after the kind. The width
    // "100.7" has a fraction on purpose: it is read as 100.
    s.str(kind).str(gno).str("1").str("16777215").str(locked).str(uflg);
    s.str("10").str("-20").str("100.7").str("50");
}

TEST(ContainerItems, EmptyFileAndNegativeCounts)
{
    // A negative count reads as an empty list, not as damage, and reading goes on: after -5 items
    // the figure count is still taken from the next four bytes.
    for (const auto &[items, figures] : {std::pair{0, 0}, std::pair{-5, 0}, std::pair{0, -1}, std::pair{-1, -1}}) {
        OldStream s;
        s.i32(items).i32(figures);
        const auto read = gReadContainerItems(s.bytes());
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->items.isEmpty());
        EXPECT_TRUE(read->figures.isEmpty());
    }
}

TEST(ContainerItems, FieldsOfEveryKind)
{
    // What follows the common fields depends on the kind: two runs for a text, a scale for a pict,
    // an alias for a textFile, an alias and then a scale for a pictFile, nothing for a del. A
    // reader taking one field too many or too few would misread all later records.
    OldStream s;
    s.i32(6);
    const StyledText styled{{test::makeRun("card", "Osaka", 12, 0)}};
    common(s, "text", "1", "True");
    s.run(gStyleGet(styled)).run("not used");
    common(s, "pict");
    s.str("150");
    // The uflg field can carry more parts after tabs: here 0 is the flag, Shift_JIS becomes enco
    // and the third part is dropped.
    common(s, "textFile", "0\tShift_JIS\tignored");
    s.run("alias");
    common(s, "pictFile");
    s.run("").str("80");
    common(s, "del", "1\tkept");
    common(s, "textFile");
    s.run("");
    s.i32(1);
    // The file gives the two points as 1, 2 and 30, 40; the record expected below groups them by
    // axis, as 1, 30, 2, 40.
    s.str("rect").str("3").str("255").str("2").str("").str("1").str("2").str("30").str("40");
    const auto read = gReadContainerItems(s.bytes());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->items.size(), 6);

    const ItemRecord &text = read->items[0].record;
    EXPECT_EQ(text.kind, "text");
    EXPECT_EQ(text.gno, 2);
    EXPECT_EQ(text.frame, 1);
    EXPECT_EQ(text.bkclr, 16777215);
    EXPECT_EQ(text.locked, true);
    EXPECT_EQ(text.uflg, 1);
    EXPECT_EQ(text.x, 10);
    EXPECT_EQ(text.y, -20);
    EXPECT_EQ(text.w, 100);
    EXPECT_EQ(text.selected, false);
    EXPECT_EQ(text.effect(), false);
    EXPECT_EQ(text.item, "card");
    EXPECT_EQ(text.style(), gStyleGet(styled));
    EXPECT_FALSE(text.enco.has_value());
    EXPECT_FALSE(text.itemA.has_value());
    EXPECT_FALSE(read->items[0].alias.has_value());

    EXPECT_EQ(read->items[1].record.scale, 150);
    EXPECT_EQ(read->items[1].record.locked, false);
    EXPECT_EQ(read->items[2].record.uflg, 0);
    EXPECT_EQ(read->items[2].record.enco, "Shift_JIS");
    EXPECT_EQ(read->items[2].alias, "alias");
    EXPECT_EQ(read->items[3].alias, "");
    EXPECT_EQ(read->items[3].record.scale, 80);
    EXPECT_EQ(read->items[4].record.uflg, 1);
    // Only the flag is taken from "1\tkept" on a del item, while a textFile without a second part
    // gets "auto".
    EXPECT_FALSE(read->items[4].record.enco.has_value());
    EXPECT_EQ(read->items[5].record.enco, "auto");

    ASSERT_EQ(read->figures.size(), 1);
    EXPECT_EQ(read->figures[0], (FigureRecord{"rect", 3, 1, 30, 2, 40, 2, 255, -1, false}));
    EXPECT_EQ(read->lineEndsUnified, 0);
}

TEST(ContainerItems, LineEndsOfTextsOnlyAreUnified)
{
    // Size 13 and a colour component of 13 hold the CR byte without being line ends.
    const StyledText styled{{test::makeRun("a\r\nb\rc", "Osaka", 13, 0x0D0D0D), test::makeRun("plain", "", 12, 0)}};
    OldStream s;
    s.i32(2);
    common(s, "text");
    s.run(gStyleGet(styled)).run("");
    common(s, "text");
    s.run(gStyleGet(StyledText{{test::makeRun("x", "", 13, 0)}})).run("");
    s.i32(0);
    const auto read = gReadContainerItems(s.bytes());
    ASSERT_TRUE(read);
    // Counts changed texts, not line ends: the first text held two CRs and the second none.
    EXPECT_EQ(read->lineEndsUnified, 1);
    const StyledText unified = gStyleSet(*read->items[0].record.style());
    ASSERT_EQ(unified.runs.size(), 2);
    // Each CR is replaced by one LF, so CR LF becomes two LFs and the text keeps its length.
    EXPECT_EQ(unified.runs[0].text, "a\n\nb\nc");
    EXPECT_EQ(unified.runs[0].size, 13);
    EXPECT_EQ(unified.runs[0].colour, 0x0D0D0D);
    EXPECT_EQ(read->items[0].record.item, "a\n\nb\ncplain");
    EXPECT_EQ(gStyleSet(*read->items[1].record.style()).runs[0].size, 13);
}

TEST(ContainerItems, DamagedFilesAreRefused)
{
    OldStream s;
    s.i32(3);
    common(s, "text");
    s.run(gStyleGet(StyledText{{test::makeRun("t", "", 12, 0)}})).run("b");
    common(s, "tbloFile");
    s.run("alias").str("100");
    common(s, "child");
    s.run("alias");
    s.i32(1);
    s.str("line").str("0").str("0").str("1").str("").str("0").str("0").str("5").str("5");
    const QByteArray whole = s.bytes();
    // Stops one byte short of the whole, so every proper prefix must fail, even one that cuts into
    // the last figure's final field.
    for (qsizetype cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(gReadContainerItems(whole.left(cut))) << cut;
    EXPECT_TRUE(gReadContainerItems(whole));

    // The length stands where the text's first run would begin, with no bytes behind it.
    for (const qint32 length : {0x7FFFFFFF, -2}) {
        OldStream bad;
        bad.i32(1);
        common(bad, "text");
        bad.i32(length);
        EXPECT_FALSE(gReadContainerItems(bad.bytes()));
    }
    // The count promises far more items than the single record present, so reading must fail when
    // the bytes run out.
    OldStream huge;
    huge.i32(0x7FFFFFFF);
    common(huge, "del");
    EXPECT_FALSE(gReadContainerItems(huge.bytes()));
}

} // namespace
} // namespace pinloft
