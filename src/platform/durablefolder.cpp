#include "platform/durablefolder.h"

#include "platform/disklog.h"
#include "platform/durablefile.h"
#include "platform/filetree.h"
#include "platform/nativename.h"
#include "platform/parallel.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pinloft::durable {

namespace {

// Files kept open from their write to their flush; the ones beyond are closed once their
// write-back has started and opened again to be flushed, so that a site of thousands of
// files stays within the process's limit of open files.
constexpr size_t kKeptOpen = 256;
// Flushes at once, about one per file of a large document's save: the disk's cache flush that
// each one ends with is shared by those that wait together (a save of 200 files took a
// third less time with 256 than with 8).
constexpr size_t kFlushers = 256;

int retryingClose(int fd)
{
    // A close that a signal interrupted has closed the file all the same.
    return ::close(fd) != 0 && errno != EINTR ? -1 : 0;
}

} // namespace

struct FolderBatch::State {
    struct File {
        int fd; // -1: closed after its write-back started
        QString path;
    };

    QString folder;
    QMutex lock;
    std::vector<File> files; // written since the last flush
    size_t open = 0;
    QSet<QString> folders; // whose entries are to be flushed
    std::optional<Result> failure; // the first one

    static Result refused(int code, const QString &path)
    {
        return Result::failure(describeError(code) + QStringLiteral("（") + QFileInfo(path).fileName() + QStringLiteral("）"),
                               path);
    }

    void failed(int code, const QString &path)
    {
        if (!failure)
            failure = refused(code, path);
    }

    // Waits until the file's data is on the disk; errno and false when the disk refused it.
    static bool flushFile(File &file)
    {
        if (file.fd < 0) {
            // A write-back error that nobody has seen yet is still reported to a new opener.
            file.fd = ::open(QFile::encodeName(file.path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (file.fd < 0)
                return false;
        }
        int r;
        do {
            r = ::fdatasync(file.fd);
        } while (r != 0 && errno == EINTR);
        const int code = errno;
        noteStep(DiskStep::FileFlush, file.path);
        retryingClose(std::exchange(file.fd, -1));
        errno = code;
        return r == 0;
    }

    Result flushAll()
    {
        std::vector<File> flushing;
        flushing.swap(files);
        open = 0;
        const QSet<QString> syncing = std::exchange(folders, {});
        // Every file's write-back was started when it was written; the flushes now wait for
        // it, a few at a time, and the folders' entries go to the disk beside them: all of it
        // must be there before the folder moves, in no order among themselves.
        struct Part {
            std::vector<File *> files;
            std::vector<QString> folders;
            std::optional<Result> failure;
        };
        std::vector<Part> parts(std::min(kFlushers, flushing.size() + size_t(syncing.size())));
        size_t next = 0;
        for (File &file : flushing)
            parts[next++ % parts.size()].files.push_back(&file);
        for (const QString &folder : syncing)
            parts[next++ % parts.size()].folders.push_back(folder);
        inParallel(parts, [](Part &part) {
            for (File *file : part.files) {
                if (!flushFile(*file) && !part.failure)
                    part.failure = refused(errno, file->path);
            }
            for (const QString &folder : part.folders) {
                // Named like a refused file, for the message that the save shows.
                if (Result synced = syncFolder(folder); !synced && !part.failure)
                    part.failure = Result::failure(synced.message() + QStringLiteral("（") + QFileInfo(folder).fileName()
                                                       + QStringLiteral("）"),
                                                   folder);
            }
            return true;
        });
        for (const Part &part : parts) {
            if (part.failure && !failure)
                failure = part.failure;
        }
        return failure.value_or(Result::success());
    }
};

FolderBatch::FolderBatch(const QString &folder) : d(new State)
{
    d->folder = QFileInfo(folder).absoluteFilePath();
    d->folders.insert(d->folder);
}

FolderBatch::~FolderBatch()
{
    for (const State::File &file : d->files) {
        if (file.fd >= 0)
            ::close(file.fd);
    }
}

const QString &FolderBatch::folder() const
{
    return d->folder;
}

bool FolderBatch::adopt(int fd, const QString &path)
{
    // The disk starts writing it now, while the others are being made.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    const QMutexLocker locker(&d->lock);
    d->folders.insert(QFileInfo(path).absolutePath());
    if (d->open < kKeptOpen) {
        d->files.push_back({fd, path});
        ++d->open;
        return true;
    }
    if (retryingClose(fd) != 0) {
        d->failed(errno, path);
        return false;
    }
    d->files.push_back({-1, path});
    return true;
}

void FolderBatch::noteFolder(const QString &path)
{
    const QMutexLocker locker(&d->lock);
    d->folders.insert(QFileInfo(path).absoluteFilePath());
}

Result FolderBatch::flush()
{
    const QMutexLocker locker(&d->lock);
    return d->flushAll();
}

namespace {

// Puts the folder from at to, both names of the folder dirFd (or absolute paths with
// AT_FDCWD): by exchanging the two when replacing, else by a rename. shown names the target
// in a failure and the disk log.
Result swapIn(int dirFd, const QByteArray &from, const QByteArray &to, bool replacing, const QString &shown)
{
    auto failed = [&](int code) { return Result::failure(describeError(code), shown); };
    if (!replacing) {
        if (::renameat(dirFd, from.constData(), dirFd, to.constData()) != 0)
            return failed(errno);
    } else if (::renameat2(dirFd, from.constData(), dirFd, to.constData(), RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return failed(errno);
        // No exchange on this file system: the old folder steps aside, the new one moves in
        // (the old one comes back when that fails), and the old one takes the scratch name.
        const QByteArray aside = from + ".old";
        if (::renameat(dirFd, to.constData(), dirFd, aside.constData()) != 0)
            return failed(errno);
        if (::renameat(dirFd, from.constData(), dirFd, to.constData()) != 0) {
            const int code = errno;
            ::renameat(dirFd, aside.constData(), dirFd, to.constData());
            return failed(code);
        }
        noteStep(DiskStep::Rename, shown);
        if (::renameat(dirFd, aside.constData(), dirFd, from.constData()) != 0)
            filetree::removeTreeAt(dirFd, aside);
        return Result::success();
    }
    noteStep(DiskStep::Rename, shown);
    return Result::success();
}

} // namespace

Result FolderBatch::commit(const QString &target, bool replacing)
{
    if (Result flushed = flush(); !flushed)
        return flushed;
    if (Result moved = swapIn(AT_FDCWD, QFile::encodeName(d->folder), QFile::encodeName(target), replacing, target); !moved)
        return moved;
    // flush() wrote the moved folder with everything it holds. Within one parent only the
    // parent's entries change; a move to another parent changes the folder's ".." as well.
    const QString parent = QFileInfo(target).absolutePath();
    if (QFileInfo(d->folder).absolutePath() != parent) {
        if (Result synced = syncFolder(target); !synced)
            return synced;
    }
    return syncFolder(parent);
}

Result FolderBatch::commitAt(int folderFd, const QByteArray &scratch, const QByteArray &target, bool replacing)
{
    if (Result flushed = flush(); !flushed)
        return flushed;
    const QString folder = nativename::handlePath(folderFd);
    if (Result moved = swapIn(folderFd, scratch, target, replacing, folder + u'/' + QFile::decodeName(target)); !moved)
        return moved;
    return syncFolder(folder);
}

} // namespace pinloft::durable
