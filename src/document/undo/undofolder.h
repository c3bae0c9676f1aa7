#pragma once
// The folder "undo" of the preference folder, where the undo journals of documents and
// binders keep their steps while the program runs. Each running program works in a folder of
// its own inside it, held by a lock file, so that a second running program never loses its
// journals to another's start.
#include <QString>

namespace pinloft {

// Makes "undo" and this program's own empty folder in it, and removes what programs that
// are no longer running left there. Nothing when the preference folder is missing.
void InitUndoFolder();

// This program's journal folder; empty until InitUndoFolder made it.
QString gUndoProcessFolder();

} // namespace pinloft
