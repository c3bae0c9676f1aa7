// The writer's uniquing tables: every stored key is found again with its own number, across
// the growth of the table, and keys never stored are not found.
#include "platform/uniquetable.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <limits>

using namespace pinloft;

TEST(UniqueTable, IntegersAcrossGrowth)
{
    // Neighbours, negatives and the extremes, many times past the first size of the table.
    std::vector<qint64> keys{0, -1, 1, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    for (qint64 i = 2; i < 5000; ++i)
        keys.push_back(i % 2 ? -i * 4096 : i);
    IntegerTable table;
    for (size_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(table.find(keys[i]), 0u) << keys[i];
        table.insert(keys[i], quint32(i + 1));
    }
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(table.find(keys[i]), quint32(i + 1)) << keys[i];
    EXPECT_EQ(table.find(3), 0u);
    EXPECT_EQ(IntegerTable().find(0), 0u);
}

TEST(UniqueTable, TextsByContent)
{
    TextTable table;
    table.reserve(10); // a reserve below what is stored must not lose entries as it grows
    QStringList texts{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("カード"), QStringLiteral("カード ")};
    for (int i = 0; i < 3000; ++i)
        texts.append(QStringLiteral("/home/user/資料/file%1.txt").arg(i));
    // Numbers are positions in texts plus one, as the caller keeps them.
    const auto find = [&](QStringView text) {
        return table.find(TextTable::hashOf(text), [&](quint32 n) { return texts[n - 1] == text; });
    };
    for (qsizetype i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(find(texts[i]), 0u) << texts[i].toStdString();
        table.insert(TextTable::hashOf(texts[i]), quint32(i + 1));
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Found by its characters, not by the string object that was stored.
        const QString copy(texts[i].constData(), texts[i].size());
        EXPECT_EQ(find(copy), quint32(i + 1)) << texts[i].toStdString();
    }
    EXPECT_EQ(find(u"カ"), 0u);

    // Texts whose hashes collide are told apart by the caller's comparison.
    TextTable colliding;
    colliding.insert(7, 1);
    EXPECT_EQ(colliding.find(7, [](quint32) { return false; }), 0u);
    colliding.insert(7, 2);
    EXPECT_EQ(colliding.find(7, [](quint32 n) { return n == 2; }), 2u);
}
