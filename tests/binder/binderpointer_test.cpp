/*
 * Checks how the pointer picks, hovers over and reorders the boxes of a binder, on a model laid
 * out by BinderGrid. ItemNoGet is the press test and changes the selection, ItemInclude answers
 * which box a drop would hit, and MouseMoveItem arms a drag over a selected box. The armed state
 * lives in the BinderPointer passed from call to call, so the order of hovering and pressing
 * matters.
 */
#include "binder/bindergrid.h"
#include "binder/binderpointer.h"

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// Three boxes of 100 x 80 in a row: x 5..105, 110..210, 215..315; y 5..85.
BinderModel row()
{
    BinderModel m;
    for (int i = 0; i < 3; ++i) {
        BinderEntry e;
        e.name = QString(QChar('A' + i));
        e.w = 100;
        e.h = 80;
        m.pCItem.append(e);
        m.pCId.append(i + 1);
    }
    m.pCIcnt = 3;
    BinderGrid().ResetItemPos(m, 400);
    return m;
}

TEST(BinderPointer, TheThreeTestsTreatBoxEdgesDifferently)
{
    struct Case {
        const char *where;
        qint64 x, y;
        qint64 press;  // the position the press test selects, 0 none
        qint64 drop;   // what the drop test answers
    };
    // A press counts the edges as inside, a drop does not: x = 110 is the second box's left edge,
    // so the press selects box 2 while the drop answers 0.
    const Case cases[] = {
        {"inside the second box", 150, 40, 2, 2},
        {"on its left edge", 110, 40, 2, 0},
        {"on its bottom-right corner", 210, 85, 2, 0},
        {"in the gap between boxes", 107, 40, 0, 0},
        {"on a caption under a box", 150, 97, 0, 0},
        {"below every row", 150, 400, 0, 0},
    };
    for (const Case &c : cases) {
        BinderModel m = row();
        // Another box starts out selected, which shows that a press on box 2 moves the selection
        // and a press on nothing clears it.
        m.pCItem[1].selected = true;
        BinderPointer p;
        EXPECT_EQ(ItemNoGet(m, p, c.x, c.y), c.press != 0) << c.where;
        EXPECT_EQ(m.pCidx, c.press) << c.where;
        for (qint64 i = 1; i <= 3; ++i)
            EXPECT_EQ(m.pCItem[i].selected, i == c.press) << c.where << " entry " << i;
        EXPECT_EQ(ItemInclude(m, c.x, c.y), c.drop) << c.where;
        // Hovering arms a drag only strictly inside a selected box.
        BinderPointer hover;
        EXPECT_EQ(MouseMoveItem(m, hover, c.x, c.y), c.drop != 0 && c.press != 0) << c.where;
    }
}

TEST(BinderPointer, HoverOverSelectedArmsTheDragAndThePressKeepsIt)
{
    BinderModel m = row();
    BinderPointer p;
    EXPECT_FALSE(MouseMoveItem(m, p, 150, 40)); // nothing is selected yet
    ASSERT_TRUE(ItemNoGet(m, p, 150, 40));
    EXPECT_TRUE(MouseMoveItem(m, p, 150, 40));
    EXPECT_EQ(p.cursor, BinderCursor::OpenHand);
    EXPECT_EQ(p.pCkind, 1);
    EXPECT_TRUE(p.pObjMove);
    // The point pressed next, 40, 40, lies in the first box and would select it if no drag were
    // armed.
    m.pCidx = 2;
    // With the drag armed the press test changes nothing, even elsewhere.
    EXPECT_TRUE(ItemNoGet(m, p, 40, 40));
    EXPECT_TRUE(m.pCItem[2].selected);
    EXPECT_FALSE(m.pCItem[1].selected);
}

TEST(BinderPointer, DeletedEntriesAreNeverHitNorChanged)
{
    BinderModel m = row();
    // Deleted only after the layout, so the entry still has its place under 150, 40 and only its
    // kind can keep it from being hit.
    m.pCItem[2].kind = "del";
    m.pCItem[2].selected = true;
    BinderPointer p;
    EXPECT_FALSE(ItemNoGet(m, p, 150, 40));
    EXPECT_EQ(ItemInclude(m, 150, 40), 0);
    EXPECT_FALSE(MouseMoveItem(m, p, 150, 40));
    // Neither clearing the selection nor selecting another entry touches the flag of a deleted
    // one.
    ItemUnSelect(m);
    EXPECT_TRUE(m.pCItem[2].selected);
    EXPECT_TRUE(ItemNoGet(m, p, 40, 40));
    EXPECT_TRUE(m.pCItem[2].selected);
}

TEST(BinderPointer, MovingInTheOrderShiftsTheEntriesBetween)
{
    struct Case {
        qint64 from, to;
        QList<qint64> after;
    };
    // Slot 0 is no position and stays put. Moving 2 onto 4 takes the entry out, shifts those at 3
    // and 4 down by one and puts it at 4; moving 4 onto 2 shifts the ones between up instead.
    const Case cases[] = {
        {2, 4, {0, 1, 3, 4, 2, 5}},
        {4, 2, {0, 1, 4, 2, 3, 5}},
        {1, 5, {0, 2, 3, 4, 5, 1}},
        {5, 1, {0, 5, 1, 2, 3, 4}},
        {3, 3, {0, 1, 2, 3, 4, 5}},
        {0, 3, {0, 1, 2, 3, 4, 5}}, // no such position: nothing moves
        {2, 6, {0, 1, 2, 3, 4, 5}},
        {6, 2, {0, 1, 2, 3, 4, 5}}, // a source out of range is refused too
        {-1, 2, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case &c : cases) {
        QList<qint64> order{0, 1, 2, 3, 4, 5};
        gMoveInOrder(order, c.from, c.to);
        EXPECT_EQ(order, c.after) << c.from << " onto " << c.to;
    }
}

} // namespace
