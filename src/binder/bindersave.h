#pragma once
// Writing a binder's pending changes to its folder: every live document is first moved to a
// temporary name, then deleted documents go to the trash, then each live document takes its
// final name and comment. No step ever replaces an existing file; a step that fails leaves the
// document under its old name where it can, and is reported.
#include "binder/binderentry.h"

#include <QHash>
#include <QStringList>

namespace pinloft {

struct BinderSaveReport {
    QStringList failures; // one line per document that did not end as the entries say
    bool ok() const { return failures.isEmpty(); }
};

// Renames without replacing: false when the target exists or the rename fails.
bool gRenameNoReplace(const QString &from, const QString &to);
// Whether a name can be a file name in the binder folder.
bool gBinderNameUsable(const QString &name);

// First pass: every live entry's file to a free temporary name ("name#", or "name#2"...);
// "path" follows. Returns the paths before the pass, by entry number.
QHash<qint64, QString> SaveContentR(BinderModel &model, BinderSaveReport &report);
// Second pass: deletions, then final names and comments. original holds the first pass's
// result; "path" follows each document to where it ends.
void SaveContent(BinderModel &model, const QHash<qint64, QString> &original,
                 BinderSaveReport &report);

} // namespace pinloft
