// A record list's change notes: what a reader that keeps something derived from the records
// learns about the writes since it last looked.
#include "document/model/recordlist.h"
#include "document/model/records.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace pinloft;

namespace {

RecordList<ItemRecord> cards(int count)
{
    RecordList<ItemRecord> list{ItemRecord{}};
    for (int i = 0; i < count; ++i)
        list.append(ItemRecord{});
    return list;
}

TEST(RecordListTest, AReaderLearnsEveryRecordHandedOutForWritingSinceItLooked)
{
    RecordList<ItemRecord> list = cards(5);
    std::vector<qint64> changed;
    EXPECT_FALSE(list.changes().changedSince({}, changed)) << "a first look reads everything";

    RecordChanges::Mark mark = list.changes().mark();
    list[3].x = 10;
    list[3].y = 20; // the same record again before anyone looked: noted once
    list[1].w = 5;
    ASSERT_TRUE(list.changes().changedSince(mark, changed));
    EXPECT_EQ(changed, (std::vector<qint64>{3, 1}));

    // Written again after the reader looked: noted again, though it was the last one noted.
    mark = list.changes().mark();
    list[1].w = 6;
    ASSERT_TRUE(list.changes().changedSince(mark, changed));
    EXPECT_EQ(changed, (std::vector<qint64>{1}));

    // A reader that fell behind still gets all it missed.
    const RecordChanges::Mark behind = list.changes().mark();
    list[2].h = 1;
    list.changes().changedSince(list.changes().mark(), changed);
    list[2].h = 2;
    ASSERT_TRUE(list.changes().changedSince(behind, changed));
    EXPECT_EQ(changed, (std::vector<qint64>{2, 2}));

    // Records that came at the end by a resize are noted as appended ones are.
    mark = list.changes().mark();
    list.resize(list.size() + 2);
    ASSERT_TRUE(list.changes().changedSince(mark, changed));
    EXPECT_EQ(changed, (std::vector<qint64>{6, 7}));

    // Reading through the const list notes nothing.
    mark = list.changes().mark();
    const quint64 generation = list.changes().generation();
    const auto &reading = std::as_const(list);
    EXPECT_FALSE(reading[7].x.has_value());
    EXPECT_EQ(list.changes().generation(), generation);
    ASSERT_TRUE(list.changes().changedSince(mark, changed));
    EXPECT_TRUE(changed.empty());
}

TEST(RecordListTest, ChangesOfTheWholeListSendReadersBackToEveryRecord)
{
    const struct {
        const char *change;
        std::function<void(RecordList<ItemRecord> &)> apply;
    } cases[] = {
        {"assigned", [](RecordList<ItemRecord> &l) { l = ItemRecords{ItemRecord{}, ItemRecord{}}; }},
        {"shrunk", [](RecordList<ItemRecord> &l) { l.resize(3); }},
        {"grown by many", [](RecordList<ItemRecord> &l) { l.resize(l.size() + 1000); }},
        {"last removed", [](RecordList<ItemRecord> &l) { l.removeLast(); }},
        {"walked for writing", [](RecordList<ItemRecord> &l) {
             for (ItemRecord &r : l)
                 r.x = 1;
         }},
        {"written whole", [](RecordList<ItemRecord> &l) { l.whole()[2].x = 1; }},
        {"written past the bound of the notes", [](RecordList<ItemRecord> &l) {
             for (int i = 0; i < 5000; ++i)
                 l[1 + i % 2].x = i;
         }},
    };
    for (const auto &c : cases) {
        RecordList<ItemRecord> list = cards(4);
        const RecordChanges::Mark mark = list.changes().mark();
        const quint64 generation = list.changes().generation();
        c.apply(list);
        std::vector<qint64> changed;
        EXPECT_FALSE(list.changes().changedSince(mark, changed)) << c.change;
        EXPECT_NE(list.changes().generation(), generation) << c.change;
    }

    // A copy is another list: a mark taken on one never passes for the other's.
    RecordList<ItemRecord> list = cards(2);
    const RecordList<ItemRecord> copy = list;
    std::vector<qint64> changed;
    EXPECT_FALSE(copy.changes().changedSince(list.changes().mark(), changed));
}

} // namespace
