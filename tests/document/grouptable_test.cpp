// The group table of container documents: read from the "group" file or built from items.
#include "document/archive/grouptable.h"

#include "document/oldformat_maker.h"
#include "document/recordmaker.h"

#include <gtest/gtest.h>

namespace pinloft {
namespace {

using test::groupRecord;

// Makes the list the group builder takes: one blank record at index 0, then one item per number,
// so real items start at index 1. Where kinds is shorter than numbers, the remaining items are
// "text".
ItemRecords itemsWithGroups(const QList<qint64> &numbers, const QList<QString> &kinds = {})
{
    ItemRecords items{ItemRecord{}};
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        ItemRecord item;
        item.kind = i < kinds.size() ? kinds[i] : QStringLiteral("text");
        item.gno = numbers[i];
        items.append(item);
    }
    return items;
}

TEST(GroupTable, BuiltFromTheItems)
{
    struct Case {
        const char *what;
        QList<qint64> numbers;
        QList<QString> kinds;
        GroupRecords expected;
    };
    const QString none = QStringLiteral("未分類");
    const QString unnamed = QStringLiteral("名称未設定");
    // Repeated numbers merge and the result is ascending, without a blank first record: {0, 0, 2,
    // 5, 2} gives 0, 2, 5. The lowest number takes the unclassified name even when it isn't 0, and
    // the others are unnamed.
    const Case cases[] = {
        {"no items", {}, {}, {groupRecord(0, none)}},
        {"distinct numbers ascending", {0, 0, 2, 5, 2}, {}, {groupRecord(0, none), groupRecord(2, unnamed), groupRecord(5, unnamed)}},
        {"lowest number is the unclassified group", {3, 3}, {}, {groupRecord(3, none)}},
        {"deleted items count", {4, 1}, {"text", "del"}, {groupRecord(1, none), groupRecord(4, unnamed)}},
        {"negative numbers sort first", {2, -1}, {}, {groupRecord(-1, none), groupRecord(2, unnamed)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ItemRecords items = itemsWithGroups(c.numbers, c.kinds);
        // Minus one, because the blank record at index 0 is not an item.
        EXPECT_EQ(LoadContentGroup2(items, items.size() - 1), c.expected);
    }
    // The count decides, not the array; a count beyond the array is held to it.
    const ItemRecords items = itemsWithGroups({7, 8});
    // A count of 1 reaches only the item with 7, so 8 makes no group; a count of 0 gives the same
    // single group 0 as an empty board.
    EXPECT_EQ(LoadContentGroup2(items, 1), (GroupRecords{groupRecord(7, none)}));
    EXPECT_EQ(LoadContentGroup2(items, 0), (GroupRecords{groupRecord(0, none)}));
    EXPECT_EQ(LoadContentGroup2(items, 99).size(), 2);
}

TEST(GroupTable, ReadFromTheFileAsStored)
{
    test::OldStream s;
    // The leading number is the last index, not the count: 2 announces three records.
    s.i32(2);
    s.i32(0).str("未分類").str("True");
    s.i32(4).str("").str("False");
    // A repeated number stays a record of its own here, unlike in a table built from items, and an
    // empty flag reads as false.
    s.i32(4).str("again").str("");
    const std::optional<GroupRecords> groups = gReadGroupTable(s.bytes());
    ASSERT_TRUE(groups);
    EXPECT_EQ(*groups, (GroupRecords{groupRecord(0, QStringLiteral("未分類")), groupRecord(4, "", false), groupRecord(4, "again", false)}));

    test::OldStream empty;
    // A last index of -1 means no records, which is a valid empty table and not a failed read.
    empty.i32(-1);
    const std::optional<GroupRecords> none = gReadGroupTable(empty.bytes());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
}

TEST(GroupTable, DamagedFilesAreRefused)
{
    test::OldStream s;
    s.i32(1).i32(0).str("a").str("True").i32(1).str("b").str("True");
    const QByteArray whole = s.bytes();
    // Each proper prefix must fail, from zero bytes up to one byte short, even where the cut falls
    // between the two records.
    for (qsizetype cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(gReadGroupTable(whole.left(cut))) << cut;
    EXPECT_TRUE(gReadGroupTable(whole));
    // An index far beyond the file ends at its end.
    test::OldStream huge;
    // The largest signed 32-bit value: the count, one more, would not fit in 32 bits, and only one
    // record follows.
    huge.i32(0x7FFFFFFF).i32(0).str("a").str("True");
    EXPECT_FALSE(gReadGroupTable(huge.bytes()));
}

} // namespace
} // namespace pinloft
