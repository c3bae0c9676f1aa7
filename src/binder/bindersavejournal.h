#pragma once
// The plan of a binder save, kept in the binder folder while the save renames its documents.
// A save moves every document to a temporary name and then to its final one; a crash, a kill
// or a power loss in between would leave documents under names the binder does not list. The
// plan is on the disk before the first rename and goes only after the last, so the next
// opening of the binder can undo a save cut short in its first pass or finish one cut short
// in its second.
#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace pinloft {

// One document of the plan: its name before the save, its temporary name and its final name,
// as the bytes of the names in the binder folder.
struct BinderRename {
    QByteArray from;
    QByteArray temp;
    QByteArray to;
};

struct BinderSavePlan {
    QList<BinderRename> renames;
    int pass = 1; // 2 once every document has its temporary name
};

// The plan's file in the binder folder; a dot file, so neither the binder nor the file
// manager shows it, whatever the binder's hiding prefix.
inline constexpr char kBinderSaveJournalName[] = ".pinloft-binder-save";

// Writes the plan to the disk (the folder's entries flushed first, so the renames already
// made are on the disk before a plan that counts on them).
Result gWriteBinderSavePlan(const QString &folder, const BinderSavePlan &plan);
// Flushes the renames of the save, then removes the plan.
void gEndBinderSavePlan(const QString &folder);

// Puts right what a save cut short left in the folder: with a plan, a first pass is undone
// and a second pass finished; without one, a document left under a temporary name ("name#",
// "name#2") gets its name back. A document whose name is taken gets a free name beside it
// ("name 2.pnlds"). Answers the number of documents it moved.
qint64 gRecoverBinderSave(const QString &folder);

} // namespace pinloft
