#pragma once
// A folder that is filled under a scratch name and then takes the place of another one (a
// document bundle being saved, an export). Nobody looks into the scratch folder before it
// moves, so the files written into it need not reach the disk one by one: a durable::Writer
// given the batch puts its file in place at once, starts its write-back and leaves the flush
// to the batch, and the folders under it are flushed once each by the batch.
//
// flush() then makes the batch's own files durable in one pass: their write-back is under way
// already, each is flushed (several at a time, so the disk's cache flushes are shared), then
// each folder once. Only the batch's files are waited for, never another program's unwritten
// data on the same disk. commit() moves the folder into place and flushes the parent, so that
// the new name survives a crash.
#include "platform/result.h"

#include <QString>

#include <memory>

namespace pinloft::durable {

class FolderBatch
{
public:
    // folder is the scratch folder; it exists already.
    explicit FolderBatch(const QString &folder);
    ~FolderBatch(); // closes what was never flushed
    FolderBatch(const FolderBatch &) = delete;
    FolderBatch &operator=(const FolderBatch &) = delete;

    const QString &folder() const;

    // Flushes every file and folder written into the batch so far, in one pass; a failure
    // names the first file the disk refused. Also for a folder that does not move (an export
    // whose files are then moved one by one).
    Result flush();
    // flush(), then puts the folder at target: by exchanging the two where target exists
    // (replacing), by renaming otherwise; then flushes target's parent (and the moved folder
    // when its parent changed). After an exchange the old contents lie at the scratch name.
    // Where the file system cannot exchange, the old folder steps aside to the scratch name
    // with ".old" only once the new one is complete, so that a save cut short between the two
    // renames is found again (gRestoreInterruptedSave).
    Result commit(const QString &target, bool replacing);
    // The same within the folder open as folderFd, by the bytes of the two names: for a
    // target whose name is not UTF-8 (the scratch folder is then that folder's entry scratch).
    Result commitAt(int folderFd, const QByteArray &scratch, const QByteArray &target, bool replacing);

    // A file written in place under the folder and still open, for durable::Writer: the batch
    // starts its write-back, closes it in time and flushes it with the rest. False with errno
    // set when the file failed.
    bool adopt(int fd, const QString &path);
    // A folder under the folder whose entries are to be flushed with the rest.
    void noteFolder(const QString &path);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace pinloft::durable
