/*
 * Removes and copies folder trees entry by entry, looking at each entry itself and never at what a
 * link points to. Both walks recurse, but removal goes on past a failure and reports it at the
 * end, while copying stops at the first failure and leaves what it has made so far. Removals and
 * closes can also be handed to a pool thread. Those share one record of running work and paths
 * under a mutex, which beingRemoved reads and waitForRemovals drains.
 */
#include "platform/filetree.h"

#include "platform/durablefile.h"
#include "platform/durablefolder.h"
#include "platform/task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinloft::filetree {

namespace {

constexpr size_t kCopyChunk = size_t(1) << 20;

Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::File;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISLNK(mode))
        return Kind::Link;
    return Kind::Other;
}

// Removes name inside the folder open as dirFd, descending only into real folders, which are
// opened relative to their parent with O_NOFOLLOW so that a folder swapped for a link
// meanwhile is not entered.
bool removeAt(int dirFd, const char *name)
{
    struct stat st {};
    // An entry that is already gone counts as removed, here and after both unlinkat calls, as
    // something else may delete it between two steps.
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(dirFd, name, 0) == 0 || errno == ENOENT;
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // On success the stream owns fd and closedir closes it; until then fd also serves as the
    // parent for the entries below.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // The call stands before ok, as the other order would skip the remaining entries after one
        // failure.
        ok = removeAt(fd, entry->d_name) && ok;
    }
    ::closedir(dir);
    // A folder can only be removed once it is empty, so this follows the loop. An earlier failure
    // still makes the result false.
    return (::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT) && ok;
}

bool copyFile(const QString &from, const QString &to, mode_t mode, QString *error, durable::FolderBatch *batch)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO that took the file's place after copyEntry
    // looked, and O_NOFOLLOW refuses a link. fstat then checks what was really opened.
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (in >= 0)
            ::close(in);
        if (error)
            *error = QStringLiteral("ファイルを読み込めません: ") + QFileInfo(from).fileName();
        return false;
    }
    durable::Writer out = batch ? durable::Writer(to, *batch) : durable::Writer(to);
    QByteArray chunk(qsizetype(kCopyChunk), Qt::Uninitialized);
    bool ok = out.open();
    // A read error returns at once with its own message. End of file leaves ok true, while a
    // failed open or write leaves it false, and the writer's error is reported below.
    while (ok) {
        const ssize_t n = ::read(in, chunk.data(), kCopyChunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (error)
                *error = QStringLiteral("ファイルを読み込めません: ") + QFileInfo(from).fileName();
            ::close(in);
            return false;
        }
        if (n == 0)
            break;
        ok = out.write(QByteArrayView(chunk.constData(), qsizetype(n)));
    }
    ::close(in);
    // chmod goes by path, so it waits for the commit. The mask drops the file type: 0100644
    // becomes 0644.
    if (ok && out.commit()) {
        ::chmod(QFile::encodeName(to).constData(), mode & 07777);
        return true;
    }
    if (error)
        *error = out.errorString();
    return false;
}

// relative runs beside from for messages and skipped only: "Doc", then "Doc/images", then
// "Doc/images/a.png".
bool copyEntry(const QString &from, const QString &to, const QString &relative, QStringList *skipped,
               QString *error, durable::FolderBatch *batch)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(from).constData(), &st) != 0) {
        if (error)
            *error = QStringLiteral("ファイルを読み込めません: ") + relative;
        return false;
    }
    switch (kindOfMode(st.st_mode)) {
    case Kind::Link: {
        // readlink adds no terminator, so the buffer is cut to the length it returns: a target
        // "a/b" gets 4 bytes and is cut to 3. A reported size of 0 gets room for 4096 characters.
        std::string link(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(QFile::encodeName(from).constData(), link.data(), link.size());
        if (n >= 0)
            link.resize(size_t(n));
        if (n < 0 || ::symlink(link.c_str(), QFile::encodeName(to).constData()) != 0) {
            if (error)
                *error = durable::describeError(errno) + QStringLiteral("（") + relative + u'）';
            return false;
        }
        return true;
    }
    case Kind::File:
        return copyFile(from, to, st.st_mode, error, batch);
    case Kind::Folder: {
        // mkdir fails on an existing folder, so a copy is never merged into one. The owner's
        // rights are added because the entries must be created inside: 0555 asks for 0755.
        if (::mkdir(QFile::encodeName(to).constData(), (st.st_mode & 07777) | S_IRWXU) != 0) {
            if (error)
                *error = durable::describeError(errno) + QStringLiteral("（") + relative + u'）';
            return false;
        }
        const QStringList names = QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                       | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            if (!copyEntry(from + u'/' + name, to + u'/' + name, relative + u'/' + name,
                           skipped, error, batch))
                return false;
        }
        // The folder comes after its entries, since a sync made earlier would not cover their
        // names.
        if (batch) {
            batch->noteFolder(to);
            return true;
        }
        const Result synced = durable::syncFolder(to);
        if (!synced && error)
            *error = synced.message();
        return synced.ok();
    }
    case Kind::Missing:
    case Kind::Other:
        break;
    }
    // An entry of another kind is noted and counts as success, so that one socket does not stop
    // the whole copy.
    if (skipped)
        skipped->append(relative);
    return true;
}

} // namespace

// Every failure of lstat gives Missing, also a folder on the way that may not be searched, so
// Missing does not prove that the name is free.
Kind kindOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Kind::Missing;
    return kindOfMode(st.st_mode);
}

bool removeTree(const QString &path)
{
    const QFileInfo info(path);
    const int parent = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Without a parent folder there is nothing left to remove, which is success.
    if (parent < 0)
        return errno == ENOENT;
    const bool ok = removeAt(parent, QFile::encodeName(info.fileName()).constData());
    ::close(parent);
    return ok;
}

bool removeTreeAt(int dirFd, const QByteArray &name)
{
    return removeAt(dirFd, name.constData());
}

namespace {

struct Removals {
    std::mutex lock;
    std::condition_variable ended;
    // Work handed over and not yet ended, queued work included. Closes count here too, though they
    // have no path.
    int running = 0;
    QStringList paths; // absolute, being removed now
    // Held so that they are not given up; the done ones go when the next one starts.
    std::vector<Task<>> tasks;
};

// Never destroyed: a removal may still run while the program ends.
Removals &removals()
{
    static Removals *const state = new Removals;
    return *state;
}

// Runs work on the pool of long tasks, which the program's end does not wait for, counted
// among the removals; path (empty for none) is being removed meanwhile.
void removeOnItsOwn(const QString &path, std::function<void()> work)
{
    Removals &r = removals();
    // Held until the task is stored, so that even a task that ends at once finds its count and
    // path entered before it takes them off.
    const std::lock_guard<std::mutex> locker(r.lock);
    ++r.running;
    if (!path.isEmpty())
        r.paths.append(path);
    std::erase_if(r.tasks, [](const Task<> &task) { return task.isDone(); });
    r.tasks.push_back(Task<>::start(
        [path, work = std::move(work), &r] {
            work();
            const std::lock_guard<std::mutex> locker(r.lock);
            // The same path may be listed by two removals; removeOne leaves the other one's entry
            // in place.
            if (!path.isEmpty())
                r.paths.removeOne(path);
            if (--r.running == 0)
                r.ended.notify_all();
        },
        TaskPriority::Normal, longTaskPool()));
}

} // namespace

void removeTreeLater(const QString &path)
{
    // Made absolute before the task starts, so that a later change of the current folder cannot
    // redirect the removal, and so that beingRemoved compares like with like.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    removeOnItsOwn(absolute, [absolute] { removeTree(absolute); });
}

// The caller gives fd up with this call and must neither use nor close it afterwards.
void closeLater(int fd)
{
    removeOnItsOwn({}, [fd] { ::close(fd); });
}

// Only the exact path matches: while /a/b is being removed, /a/b/c gives false.
bool beingRemoved(const QString &path)
{
    Removals &r = removals();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const std::lock_guard<std::mutex> locker(r.lock);
    return r.paths.contains(absolute);
}

void waitForRemovals()
{
    Removals &r = removals();
    std::vector<Task<>> tasks;
    {
        const std::lock_guard<std::mutex> locker(r.lock);
        // The tasks are taken out under the lock but run without it: each ends by taking the same
        // lock, so running one here with the lock held would deadlock.
        tasks.swap(r.tasks);
    }
    // A removal still queued behind the pool's long work is done here rather than waited for.
    for (const Task<> &task : tasks)
        task.runHereUnlessBegun();
    // Tasks that a pool thread had already begun are waited for by count, which also covers
    // removals started in the meantime.
    std::unique_lock<std::mutex> locker(r.lock);
    r.ended.wait(locker, [&r] { return r.running == 0; });
}

Result copyTree(const QString &from, const QString &to, QStringList *skipped, durable::FolderBatch *batch)
{
    QString error;
    if (!copyEntry(from, to, QFileInfo(from).fileName(), skipped, &error, batch))
        return Result::failure(error, from);
    return Result::success();
}

} // namespace pinloft::filetree
