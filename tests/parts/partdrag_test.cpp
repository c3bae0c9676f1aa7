// The drag of a part out of the palette and the card a drop makes of it.
#include "clipsetfixture.h"

#include "parts/partdrag.h"
#include "parts/partentry.h"

namespace pinloft::test {
namespace {

// Follows a part from the press in the palette to the card a drop creates. DragItemGen tests the
// press against the selected cell and yields an entry number, partDragText carries that number as
// text, and partDragNumber reads it back. partForDrop then looks the entry up again, and
// partToItemRecord makes the card, so a number whose entry is deleted or absent has to end in no
// card.
TEST(PartDragText, NamesTheEntryNumberAndIsReadBack)
{
    EXPECT_EQ(partDragText(12), u"from_Fennik_of_Pinloft:12");
    EXPECT_EQ(partDragNumber(QStringLiteral("from_Fennik_of_Pinloft:12")), 12);
    // The marker is found anywhere in the text, but it needs a number after its colon.
    EXPECT_EQ(partDragNumber(QStringLiteral("x from_Fennik_of_Pinloft:7")), 7);
    EXPECT_EQ(partDragNumber(QStringLiteral("from_Fennik_of_Pinloft")), std::nullopt);
    EXPECT_EQ(partDragNumber(QStringLiteral("from_Fennik_of_Pinloft:abc")), std::nullopt);
    EXPECT_EQ(partDragNumber(QStringLiteral("plain:12")), std::nullopt);
}

using PartDragging = ClipSetFixture;

TEST_F(PartDragging, APressInsideTheSelectedCellIncludingItsEdgesStartsTheDrag)
{
    for (int i = 0; i < 7; ++i)
        addPart(QStringLiteral("text"), QString::number(i));
    // Puts entry 7 second, so that position and entry number differ and confusing them would show.
    palette.pCId = {0, 1, 7, 2, 3, 4, 5, 6};
    palette.ResetItemPos(); // entry 7 at position 2: cell (10, 55)

    struct Case {
        qint64 scroll, x, y;
        bool drags;
    };
    // The cell begins at (10, 55) and is 40 x 30, and both end edges count: 50 and 85 still hit,
    // 51 and 86 miss. Scrolling by 100 moves the top to 55 - 100 = -45, so a press at y 55 then
    // misses.
    const Case cases[] = {
        {0, 50, 85, true}, {0, 10, 55, true}, {0, 51, 85, false}, {0, 30, 86, false},
        {100, 30, -45, true}, {100, 30, 55, false},
    };
    for (const Case &c : cases) {
        // The second argument is the position in the order list, while the result names the entry.
        const auto drag = DragItemGen(palette, 2, c.scroll, c.x, c.y);
        ASSERT_EQ(drag.has_value(), c.drags) << c.x << "," << c.y << " scrolled " << c.scroll;
        if (drag) {
            EXPECT_EQ(drag->entryNumber, 7);
            // The cell is given as it appears on screen, with the scroll taken off.
            EXPECT_EQ(drag->cell, QRect(10, int(55 - c.scroll), 40, 30));
        }
    }
    EXPECT_FALSE(DragItemGen(palette, 0, 0, 30, 60)) << "nothing selected";
    // Position 99 lies past the seven entries and must be turned down before any lookup.
    EXPECT_FALSE(DragItemGen(palette, 99, 0, 30, 60));
}

TEST_F(PartDragging, ADroppedTextPartBecomesATextCardWithItsOwnStyledText)
{
    addPart(QStringLiteral("text2"), QString(), QString(), std::nullopt, QByteArray("styled"));
    PartEntry &e = palette.pCItem[1];
    // As read from a clip set: values are text.
    e.w = QStringLiteral("120");
    e.bkclr = QStringLiteral("-1");
    e.locked = QStringLiteral("True");
    const PartEntry *part = partForDrop(palette, 1);
    ASSERT_TRUE(part);
    const ItemRecord card = partToItemRecord(*part, 33, 44);
    // Both text kinds of the palette become the one card kind "text".
    EXPECT_EQ(card.kind, u"text");
    EXPECT_EQ(card.x, 33);
    EXPECT_EQ(card.w, 120);
    // Not set above, so this is the height addPart gives by default.
    EXPECT_EQ(card.h, 60);
    EXPECT_EQ(card.bkclr, -1);
    // The text "True" has to arrive as a real flag, as the width and the colour arrive as numbers.
    EXPECT_EQ(card.locked, true);
    EXPECT_EQ(card.itemA, QByteArray("styled"));
    EXPECT_FALSE(card.path);
    EXPECT_FALSE(card.effStr());

    // The entry may be deleted between the start of a drag and its drop. Number 2 below has no
    // entry at all.
    e.kind = QStringLiteral("del");
    EXPECT_FALSE(partForDrop(palette, 1));
    EXPECT_FALSE(partForDrop(palette, 2));
}

TEST_F(PartDragging, ALinkPartKeepsItsPathAndSaysWhenItsTargetIsGone)
{
    addPart(QStringLiteral("pictFile"), {}, QStringLiteral("/no/such/picture.png"), solid(4, 4, 0xFF000000));
    // The card is made although the target is gone; whether it is missing is a separate question
    // for the caller to ask.
    const ItemRecord card = partToItemRecord(palette.pCItem[1], 0, 0);
    EXPECT_EQ(card.path, u"/no/such/picture.png");
    EXPECT_EQ(card.scale, 150);
    EXPECT_TRUE(card.pict());
    EXPECT_TRUE(partLinkTargetMissing(palette.pCItem[1]));
    // A part that is no link has no target that could be missing.
    EXPECT_FALSE(partLinkTargetMissing(PartEntry{.kind = QStringLiteral("text")}));
}

} // namespace
} // namespace pinloft::test
