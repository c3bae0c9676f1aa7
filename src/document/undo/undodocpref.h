#pragma once
// The undo record of the document settings window: the document's settings before and after
// it was confirmed, restored whole by undo and redo.
#include "document/undo/undorecord.h"

#include <QString>

#include <array>
#include <optional>

namespace pinloft {

class Page;

struct DocPrefSettings {
    std::array<qint64, 81> pref{};
    std::array<QString, 11> prefS{};

    friend bool operator==(const DocPrefSettings &, const DocPrefSettings &) = default;
};

DocPrefSettings docPrefSettingsOf(const Page &page);
// One record of kind "docPref" for UndoPut.
UndoRecord docPrefRecord(const DocPrefSettings &before, const DocPrefSettings &after);

// The text a record keeps of one side; nothing when the text is damaged or of another size.
QString encodeDocPrefSettings(const DocPrefSettings &settings);
std::optional<DocPrefSettings> decodeDocPrefSettings(const QString &text);

} // namespace pinloft
