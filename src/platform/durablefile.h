#pragma once
// Writing a file whole or not at all. The bytes go to a fresh file beside the target; every
// write, the flush to the disk (fdatasync) and the close are checked, because a buffered
// writer can report success after a full disk refused its last block. Only a file that got
// all its bytes onto the disk takes the target's name, by rename, which replaces whatever
// lies there (a link too, never its target). On failure the old file is untouched and the
// fresh one is removed.
//
// Every file the program writes goes through here. A writer given a durable::FolderBatch
// writes into the batch's scratch folder and leaves the flush to the batch (see
// durablefolder.h).
#include "platform/result.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace pinloft::durable {

// How long a file must outlive the program. A scratch file that a crashed program's next
// start throws away (an undo step) is put in place whole, yet never waits for the disk.
enum class Lifetime { Lasting, ThisRun };

class FolderBatch;

class Writer
{
public:
    explicit Writer(QString path, Lifetime lifetime = Lifetime::Lasting);
    // A file of the batch's folder, which nobody looks into before the batch flushes and moves
    // it: written under its own name, flushed with the batch's other files.
    Writer(QString path, FolderBatch &batch);
    ~Writer(); // a writer that was not committed removes its fresh file
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Makes the fresh file. False with a reason when the folder refuses it.
    bool open();
    // Sets room aside for a file of this many bytes, so that a full disk refuses it now rather
    // than in the middle of the write. A file system that cannot set room aside is no failure.
    bool reserve(qint64 bytes);
    // Sets an extended attribute of the fresh file, so that the file never shows under its name
    // without it; a file system that keeps none is no failure.
    void setAttribute(const char *name, const QByteArray &value);
    // Appends the bytes; false (and every later call false) when not all of them were taken.
    bool write(QByteArrayView bytes);
    // Writes the bytes at offset, over what lay there, and sets them on their way to the disk
    // at once: for a file written while its later bytes are still being made, so that the
    // flush of commit waits for little more than the last of them.
    bool writeAhead(qint64 offset, QByteArrayView bytes);
    // Ends the file at size, dropping what was written beyond.
    bool truncate(qint64 size);
    // Flushes to the disk, closes and puts the file in place, then syncs the folder (a
    // batch's file: puts it in place and hands it to the batch). A failure carries the reason
    // and the path.
    Result commit();

    // The reason of the first failure, in words for the user, with the file's name.
    QString errorString() const { return m_error; }
    // The system's error number of the first failure (ENOSPC for a full disk); 0 when none.
    int errorCode() const { return m_code; }

private:
    bool fail(int code, const QString &step);
    void discard();

    QString m_path;
    Lifetime m_lifetime;
    FolderBatch *m_batch = nullptr;
    QString m_fresh;
    int m_fd = -1;
    qint64 m_position = 0; // where the next write goes
    qint64 m_end = 0;      // how far the file was written
    bool m_failed = false;
    QString m_error;
    int m_code = 0;
};

// The whole file in one call. A failure carries the writer's reason and the path.
Result writeFile(const QString &path, QByteArrayView bytes, Lifetime lifetime = Lifetime::Lasting);
// The same with an extended attribute set before the file takes its name (see setAttribute).
Result writeFile(const QString &path, QByteArrayView bytes, const char *attribute, const QByteArray &value);
// The same for a file of the batch's folder; without a batch, a lasting file on its own.
Result writeFile(const QString &path, QByteArrayView bytes, FolderBatch *batch);

// When something other than a plain file lies at the path (a link, a FIFO, a device, a
// folder), renames it to "<name>.aside-<date and time>" beside it, so that a writer neither
// writes through it nor loses it. Answers the new path when it moved something.
std::optional<QString> moveAsideUnlessPlain(const QString &path);

// Flushes a folder's entries (names just made, renamed or removed) to the disk. A folder under
// a batch's folder is left to the batch (FolderBatch::noteFolder).
Result syncFolder(const QString &folder);
// The same for many folders at once (the folders an export moved its files into), each once.
Result syncFolders(const QStringList &folders);

// What a system error means, in words for the user ("ディスクの空き容量が足りません。").
QString describeError(int code);

} // namespace pinloft::durable
