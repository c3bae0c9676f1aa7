#pragma once
// The group table of container documents: read from their "group" file, or built from the
// items' group numbers when the document has none.
#include "document/model/records.h"

#include <QByteArray>

#include <optional>

namespace pinloft {

// The records of a "group" file: the highest index U, then U + 1 records (Int32 number,
// counted-string name in UTF-8, counted-string shown flag). A negative U gives an empty
// table. Nothing when the file ends before the records it announces.
std::optional<GroupRecords> gReadGroupTable(const QByteArray &file);

// One shown group per distinct group number of the items 1 to count (deleted ones
// included), in ascending order; the lowest is "未分類", the others "名称未設定". Without
// items: group 0 "未分類" alone.
GroupRecords LoadContentGroup2(const ItemRecords &items, qint64 count);

} // namespace pinloft
