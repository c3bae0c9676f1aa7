// A table's memory handed to an array: the array lies in the block's own bytes (what the block
// held is where the array's elements start), a Qt container owns it as one of its own (grows,
// copies and frees it), and the block is handed out once.
#include "platform/bplistwriter.h"
#include "platform/keyedarchive.h"
#include "platform/warmblock.h"

#include <QList>
#include <gtest/gtest.h>

#include <numeric>

using namespace pinloft;

TEST(WarmBlock, AnArrayTakesTheBlocksOwnBytes)
{
    constexpr size_t kBlock = size_t(3) << 20; // large enough for pages to go back beyond a smaller array
    const struct {
        const char *name;
        qsizetype capacity; // in quint32
    } cases[] = {
        {"smaller than the block", qsizetype(kBlock / sizeof(quint32) / 3)},
        {"the block's size", qsizetype(kBlock / sizeof(quint32))},
        {"larger than the block", qsizetype(kBlock / sizeof(quint32) * 2)},
    };
    for (const auto &c : cases) {
        WarmBlock block(kBlock);
        auto *words = reinterpret_cast<quint32 *>(block.data());
        const qsizetype written = qsizetype(kBlock / sizeof(quint32));
        std::iota(words, words + written, 7u);

        QArrayDataPointer<quint32> array = block.toArray<quint32>(c.capacity);
        ASSERT_TRUE(array.data()) << c.name;
        EXPECT_FALSE(block) << c.name;
        const qsizetype kept = std::min(c.capacity, written);
        for (qsizetype i = 0; i < kept; ++i)
            ASSERT_EQ(array.data()[i], quint32(7 + i)) << c.name << " " << i;
        std::iota(array.data(), array.data() + c.capacity, 1u);
        array.size = c.capacity;

        QList<quint32> list(std::move(array));
        EXPECT_GE(list.capacity(), c.capacity) << c.name;
        const QList<quint32> copy = list; // shared, then copied on the next write
        list.append(0);                   // and grown past its room
        list.append(QList<quint32>(1000, 5));
        ASSERT_EQ(list.size(), c.capacity + 1001) << c.name;
        EXPECT_EQ(list[c.capacity - 1], quint32(c.capacity)) << c.name;
        EXPECT_EQ(list.last(), 5u) << c.name;
        ASSERT_EQ(copy.size(), c.capacity) << c.name;
        EXPECT_EQ(copy.first(), 1u) << c.name;
        EXPECT_EQ(copy.last(), quint32(c.capacity)) << c.name;
    }

    // Without a block, a fresh array.
    WarmBlock none;
    QArrayDataPointer<quint32> fresh = none.toArray<quint32>(10);
    ASSERT_TRUE(fresh.data());
    EXPECT_GE(fresh.constAllocatedCapacity(), 10);
}

TEST(WarmBlock, AnArchiveHandsItsTablesToOneArray)
{
    PlistArray objects{PlistValue(QStringLiteral("$null"))};
    for (int i = 0; i < 1000; ++i)
        objects.push_back(PlistValue(QString::number(i)));
    PlistDictionary top, frame;
    top.append(QStringLiteral("root"), PlistValue(PlistUid{1}));
    frame.append(QStringLiteral("$archiver"), PlistValue(QStringLiteral("NSKeyedArchiver")));
    frame.append(QStringLiteral("$top"), PlistValue(top));
    frame.append(QStringLiteral("$objects"), PlistValue(objects));
    const QByteArray bytes = bplist::write(PlistValue(frame));
    const auto archive = KeyedUnarchiver::read(bytes);
    ASSERT_TRUE(archive);
    bool warm = false;
    QList<quint64> first(archive->newArray<quint64>(5000, warm));
    EXPECT_TRUE(warm);
    EXPECT_GE(first.capacity(), 5000);
    for (int i = 0; i < 2; ++i) {
        QList<quint64> later(archive->newArray<quint64>(100, warm));
        EXPECT_FALSE(warm) << i;
        EXPECT_GE(later.capacity(), 100) << i;
    }
}
