#pragma once
// The documents and binders open at the last quit: the file "previous" in the preference
// folder, written at quit and read back by the start-up action that restores them.
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace pinloft {

// What one tab contributes to the file: the path to list, or nothing (an untitled board, a
// binder whose folder has gone, the find panel).
using PreviousTab = std::optional<QString>;

// The first line: the 1-based number of the listed entry to bring forward (the tab in front,
// else its nearest listed neighbour, later tabs first); "0" when nothing is listed.
// current is the tab position in front (1 = leftmost, 0 none).
QString SavePrevious2(const std::vector<PreviousTab> &tabs, qint64 current);
// Writes "previous"; nothing when the preference folder does not exist.
void SavePrevious(const std::vector<PreviousTab> &tabs, qint64 current);

// Opens one entry ("doc" or "bind", native path) and answers the tab position that now shows
// it, or 0 when nothing was opened.
using PreviousOpener = std::function<qint64(const QString &kind, const QString &path)>;
// Opens the listed entries in order and answers the tab position to bring forward: the tab
// of the entry that was in front, or of its nearest opened neighbour; 0 when none opened,
// -1 without a preference folder, -2 without a file.
qint64 LoadPrevious(const PreviousOpener &open);

} // namespace pinloft
