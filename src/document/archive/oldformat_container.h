#pragma once
// The named files of container documents besides "items" and "group": the settings files
// "pref" and "pref2" and the item effects file "effect".
#include <QByteArray>
#include <QList>

#include <optional>

namespace pinloft {

struct OldSettings {
    QList<qint64> values;
    QList<QByteArray> strings;
};
// Nothing when the file ends before what it announces.
std::optional<OldSettings> gReadContainerSettings(const QByteArray &file);

// The index line (TAB-separated, field 4 the number of records) and the records that
// follow it. Nothing for an empty index line or a record cut short; a file that ends
// before the announced number of records gives those it holds.
struct OldEffects {
    QByteArray index;
    QList<QByteArray> records; // TAB-separated, field 1 the item number
};
std::optional<OldEffects> gReadContainerEffects(const QByteArray &file);

} // namespace pinloft
