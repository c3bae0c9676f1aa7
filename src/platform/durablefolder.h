#pragma once
// A folder that is filled under a scratch name and then takes the place of another one (a
// document bundle being saved). Nobody looks into the scratch folder before it moves, so the
// files written into it need not reach the disk one by one: while a FolderBatch lives, every
// durable::Writer under its folder puts its file in place at once and leaves the flush to the
// batch, and folder syncs under it are put off the same way.
//
// commit() then makes everything durable in one pass (syncfs() on the folder's file system,
// which waits for the disk once where a flush per file waits once per file, and writes the
// folders' entries with the files), moves the folder into place and flushes the parent, so
// that the new name survives a crash. syncfs() also reports a failed write-back of any file
// written since the batch began.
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

    // Flushes every file and folder written under the folder, in one pass. False with a reason when the
    // disk refused any of it. Also for a folder that does not move (an export whose files
    // are then moved one by one). Inside the folder of an earlier batch it does nothing: the
    // files belong to that batch, and a whole export flushes once.
    bool flush(QString *error);
    // flush(), then puts the folder at target: by exchanging the two where target exists
    // (replacing), by renaming otherwise; then flushes target's parent (and the moved folder
    // when its parent changed).
    // After an exchange the old contents lie at the scratch name.
    bool commit(const QString &target, bool replacing, QString *error);

    // The batch whose folder holds path, if any (for durable::Writer and syncFolder).
    static FolderBatch *holding(const QString &path);
    // A file written under the folder, in place and still open: the batch closes it and
    // flushes it with the rest. False with errno set when closing it failed.
    bool adopt(int fd, const QString &path);
    // A folder under the folder whose entries are to be flushed with the rest.
    void noteFolder(const QString &path);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace pinloft::durable
