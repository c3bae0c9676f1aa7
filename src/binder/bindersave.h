#pragma once
// Writing a binder's pending changes to its folder: every live document is first moved to a
// temporary name, then deleted documents go to the trash, then each live document takes its
// final name and comment. The plan of the renames is on the disk for as long as they run
// (bindersavejournal.h), so a save cut short is put right at the next opening. No step ever
// replaces an existing file; a step that fails leaves the document under its old name where
// it can, and is reported.
#include "binder/binderentry.h"

#include <QStringList>

#include <functional>

namespace pinloft {

struct BinderSaveReport {
    QStringList failures; // one line per document that did not end as the entries say
    bool ok() const { return failures.isEmpty(); }
};

// Renames without replacing: false when the target exists or the rename fails.
bool gRenameNoReplace(const QString &from, const QString &to);
bool gRenameNoReplace(const QByteArray &from, const QByteArray &to); // native paths
// Whether a name can be a file name in the binder folder.
bool gBinderNameUsable(const QString &name);

// Writes the entries' names, comments and deletions into the binder folder.
void SaveBinderFolder(BinderModel &model, const QString &folder, BinderSaveReport &report);

// Called after every rename and removal of a save; a test throws there to act out a crash.
extern std::function<void()> gBinderSaveStepHook;

} // namespace pinloft
