#pragma once
// The walk of find in files over the document folder: depth first, the entries of each
// folder in name order, each subfolder walked where it is met. Document packages are
// documents, never entered. Symbolic links are not followed, to files or to folders: the
// walk stays inside the folder and cannot run in circles. A folder or file reached twice
// under another name (a hard link, a folder mounted inside itself) is visited once.
#include <QString>

#include <atomic>
#include <functional>

namespace pinloft {

// Whether the walk hands a plain file or package on as a document: a document kind code
// above 0, or a container document that lost its Mac codes but kept its ".pnl" name.
bool gFindIsDocument(const QString &path);

enum class FindWalkResult { Done, Cancelled, NoFolder };

// Calls document(path) for every document under folder, in walk order. Ends early, with
// Cancelled, once cancel is set.
FindWalkResult FindFiles2(const QString &folder, const std::function<void(const QString &path)> &document,
                          const std::atomic<bool> &cancel);

} // namespace pinloft
