// Thumbnail boxes, the start-up thumbnail pass and appending entries.
#include "clipsetfixture.h"

#include "parts/partentry.h"

namespace pinloft::test {
namespace {

// Checks how an entry becomes a 40 x 30 thumbnail and what appending keeps. thumbnailBox works out
// where an entry of a given size lands in that area, and RestoreThumbnail draws into such a box
// for entries that have no thumbnail yet, from their picture or else their text. The last test
// follows addPart through the cell cursor, the order list and the change callback, and checks that
// content foreign to a kind is dropped.
TEST(ThumbnailBox, ScalesTheEntryIntoFortyByThirtyCentredOnTheLongSide)
{
    struct Case {
        qint64 w, h;
        QRect box;
    };
    // For 100 x 64 the width decides: the height is 64 * 0.4 = 25.6, cut to 25, and the 5 spare
    // rows put the box at y 2. For 64 x 100 the height decides: 19.2 is cut to 19, and the 21
    // spare columns give x 10. A side of zero or less gives an empty box.
    const Case cases[] = {
        {100, 64, QRect(0, 2, 40, 25)}, {64, 100, QRect(10, 0, 19, 30)}, {80, 60, QRect(0, 0, 40, 30)},
        // Quotients in double precision, cut: the long side may come out a pixel short.
        {40, 31, QRect(1, 0, 38, 29)},  {10, 23, QRect(13, 0, 13, 29)},  {0, 10, QRect()},
        {10, -4, QRect()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(thumbnailBox(c.w, c.h), c.box) << c.w << " x " << c.h;
}

using ClipSetThumbs = ClipSetFixture;

TEST_F(ClipSetThumbs, EntriesWithoutThumbnailGetOneFromTheirPictureOrText)
{
    // A square picture in an entry of 200 x 100. The entry's shape decides the box, 40 x 20, and
    // not the picture's.
    addPart(QStringLiteral("pict"), {}, {}, solid(300, 300, 0xFF0000FF), std::nullopt, 200, 100);
    addPart(QStringLiteral("child"), QStringLiteral("caption"), QStringLiteral("/nowhere/doc.pnlds"));
    addPart(QStringLiteral("text"), QStringLiteral("kept"));
    addPart(QStringLiteral("textFile"), QStringLiteral("huge"), QStringLiteral("/x"), std::nullopt, std::nullopt,
            30000, 30000);
    // Entries come with a thumbnail when they are added, so it is taken away from three of them.
    // The third entry keeps its own to show that the pass leaves existing ones alone.
    palette.pCItem[1].thumb.reset();
    palette.pCItem[2].thumb.reset();
    palette.pCItem[4].thumb.reset();
    const QImage kept = *palette.pCItem[3].thumb;

    palette.RestoreThumbnail();

    const QImage pict = *palette.pCItem[1].thumb;
    EXPECT_EQ(pict.size(), QSize(40, 30));
    // Row 2 lies above the box, which covers rows 5 to 24; row 15 below lies within it.
    EXPECT_EQ(qAlpha(pict.pixel(20, 2)), 0) << "margin above the 40 x 20 box at y 5";
    EXPECT_EQ(pict.pixel(20, 15), 0xFF0000FF) << "the picture squeezed into the entry's box";
    const QImage child = *palette.pCItem[2].thumb;
    EXPECT_EQ(child.size(), QSize(40, 30));
    EXPECT_EQ(qAlpha(child.pixel(20, 15)), 255) << "the text face on its background";
    EXPECT_EQ(*palette.pCItem[3].thumb, kept);
    // Even an entry that is not drawn gets an image, so that the pass leaves no entry without a
    // thumbnail.
    EXPECT_EQ(palette.pCItem[4].thumb->size(), QSize(40, 30)) << "too large to render: a blank thumbnail";
}

TEST_F(ClipSetThumbs, AppendedEntriesTakeTheNextCellAndOnlyTheirKindsContent)
{
    int announced = 0;
    palette.onEntriesChanged = [&] { ++announced; };
    // Given more than its kind may keep, so that the checks below can see the path and the picture
    // being dropped.
    addPart(QStringLiteral("TEXT"), QStringLiteral("a"), QStringLiteral("/p"), solid(2, 2, 0), QByteArray("A"));
    addPart(QStringLiteral("pictFile"), QStringLiteral("cap"), QStringLiteral("/p.png"), solid(2, 2, 0));
    addPart(QStringLiteral("del"), QStringLiteral("x"), QStringLiteral("/p"));

    EXPECT_EQ(palette.pCItem[1].Sy, PlistValue(qint64(5)));
    EXPECT_EQ(palette.pCItem[2].Sy, PlistValue(qint64(55)));
    // Three entries at 50 apart from 5: the cursor already stands at the cell for the fourth.
    EXPECT_EQ(palette.pSy, 155);
    EXPECT_EQ(palette.pCId, (QList<qint64>{0, 1, 2, 3}));
    // One call for each appended entry, even for a "del".
    EXPECT_EQ(announced, 3);
    EXPECT_TRUE(palette.pChanged);

    const PartEntry &text = palette.pCItem[1];
    EXPECT_EQ(text.itemA, QByteArray("A")) << "kinds compare without letter case";
    EXPECT_TRUE(text.path.isNull());
    EXPECT_FALSE(text.pict);
    const PartEntry &link = palette.pCItem[2];
    // A link drops the text it was given and keeps its path and picture.
    EXPECT_TRUE(link.item.isNull());
    EXPECT_TRUE(link.pict);
    EXPECT_EQ(partText(link.path), u"/p.png");
    const PartEntry &other = palette.pCItem[3];
    EXPECT_TRUE(other.item.isNull() && other.path.isNull() && !other.itemA);
}

} // namespace
} // namespace pinloft::test
