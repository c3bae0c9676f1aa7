/*
 * Produces group records in one of two ways: parsed from a stored table, or derived from the group
 * numbers the items carry. The two paths are independent, and each builds a fresh list.
 */
#include "document/archive/grouptable.h"

#include "platform/binarystream.h"
#include "document/archive/oldformat.h"

#include <algorithm>

namespace pinloft {

namespace {

GroupRecord shownGroup(qint64 number, const QString &name)
{
    GroupRecord group;
    group.gno = number;
    group.gnam = name;
    group.gact = true;
    return group;
}

} // namespace

std::optional<GroupRecords> gReadGroupTable(const QByteArray &file)
{
    BinaryReader in(file);
    // The bound is inclusive, so the loop counts in 64 bits: a 32-bit index could not pass the
    // largest qint32.
    const std::optional<qint32> upper = in.readInt32();
    if (!upper)
        return std::nullopt;
    GroupRecords groups;
    // Appended as read: an index beyond what the file holds ends at its end.
    for (qint64 i = 0; i <= qint64(*upper); ++i) {
        const std::optional<qint32> number = in.readInt32();
        const std::optional<QByteArray> name = in.readPString();
        const std::optional<QByteArray> shown = in.readPString();
        if (!in.ok())
            return std::nullopt;
        GroupRecord group;
        group.gno = *number;
        group.gnam = QString::fromUtf8(*name);
        group.gact = gOldFlag(*shown);
        groups.append(std::move(group));
    }
    return groups;
}

GroupRecords LoadContentGroup2(const ItemRecords &items, qint64 count)
{
    // Items start at index 1, so a list of four entries offers 1 to 3, and a larger count is cut
    // to that.
    const qint64 last = std::min<qint64>(count, items.size() - 1);
    if (last < 1)
        return {shownGroup(0, QStringLiteral("未分類"))};
    QList<qint64> numbers;
    numbers.reserve(last);
    for (qint64 n = 1; n <= last; ++n)
        numbers.append(items[n].gno.value_or(0));
    // Sorting puts equal numbers side by side, so comparing neighbours finds the distinct ones: 3,
    // 0, 3 becomes 0, 3, 3 and gives groups 0 and 3.
    std::sort(numbers.begin(), numbers.end());
    GroupRecords groups{shownGroup(numbers.first(), QStringLiteral("未分類"))};
    for (qsizetype i = 1; i < numbers.size(); ++i)
        if (numbers[i] != numbers[i - 1])
            groups.append(shownGroup(numbers[i], QStringLiteral("名称未設定")));
    return groups;
}

} // namespace pinloft
