#pragma once
// Copying and removing folder trees without ever going through a link, and without opening
// anything that is not a plain file or folder: a link is copied or removed as the link it is,
// a FIFO, device or socket is left alone.
#include "platform/result.h"

#include <QString>
#include <QStringList>

namespace pinloft::durable {
class FolderBatch;
}

namespace pinloft::filetree {

enum class Kind { Missing, File, Folder, Link, Other };

// What lies at the path itself (a link is a link, whatever it points at).
Kind kindOf(const QString &path);

// Removes the path and everything below it. A link is removed itself, never its target,
// also when it is the path given. True when nothing is left.
bool removeTree(const QString &path);

// The same for the entry name of the folder open as dirFd (or an absolute path with
// AT_FDCWD), for names that are not UTF-8.
bool removeTreeAt(int dirFd, const QByteArray &name);

// removeTree() on a pool thread, for a tree that nobody looks at any more (the old
// contents of a replaced bundle): the caller does not wait for the disk to let go of it.
// What a program leaves unremoved when it ends is found again by its scratch name.
void removeTreeLater(const QString &path);
// Closes fd on a pool thread: the last hold on a file whose name is gone, so that the
// caller does not wait for the disk to free its blocks. Counted among the removals.
void closeLater(int fd);
// Waits until every removal started by removeTreeLater or closeLater has ended.
void waitForRemovals();
// Whether a removal started by removeTreeLater is still at work on path.
bool beingRemoved(const QString &path);

// Copies the folder tree from into the new path to: folders, plain files (written and flushed
// to the disk, every step checked) and links as links. Anything else is left out and its path
// is added to skipped. A failure says what could not be copied. Paths in skipped start with
// from's own name. With a batch, the files and folders are flushed with the batch's.
Result copyTree(const QString &from, const QString &to, QStringList *skipped, durable::FolderBatch *batch = nullptr);

} // namespace pinloft::filetree
