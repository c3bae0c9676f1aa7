#include "platform/durablefolder.h"

#include "platform/disklog.h"
#include "platform/durable_p.h"
#include "platform/durablefile.h"
#include "platform/filetree.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace pinloft::durable {

namespace {

QMutex registryLock;
std::vector<FolderBatch *> registry;

bool under(const QString &path, const QString &folder)
{
    return path.size() > folder.size() && path.startsWith(folder) && path.at(folder.size()) == u'/';
}

} // namespace

struct FolderBatch::State {
    QString folder;
    // Opened before any file is written, so that syncfs() through it reports every write-back
    // failure of the files written since.
    int folderFd = -1;
    QMutex lock;
    int unflushed = 0; // files and folders changed since the last flush
    int code = 0;      // the first failure
    QString failedPath;

    void failed(int error, const QString &path)
    {
        if (code == 0) {
            code = error;
            failedPath = path;
        }
    }

    // One pass for every file and folder: the file system writes all it holds at once, where
    // a flush per file would wait for the disk once per file. syncfs() writes the folders'
    // entries as well, so no folder under the batch needs a flush of its own.
    bool flushAll()
    {
        if (unflushed > 0 && code == 0) {
            int r;
            do {
                r = ::syncfs(folderFd);
            } while (r != 0 && errno == EINTR);
            noteStep(DiskStep::FileSystemFlush, folder);
            if (r != 0)
                failed(errno, folder);
        }
        unflushed = 0;
        return code == 0;
    }
};

FolderBatch::FolderBatch(const QString &folder) : d(new State)
{
    d->folder = QFileInfo(folder).absoluteFilePath();
    d->folderFd = ::open(QFile::encodeName(d->folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d->folderFd < 0)
        d->failed(errno, d->folder);
    const QMutexLocker locker(&registryLock);
    registry.push_back(this);
}

FolderBatch::~FolderBatch()
{
    {
        const QMutexLocker locker(&registryLock);
        registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
    }
    if (d->folderFd >= 0)
        ::close(d->folderFd);
}

const QString &FolderBatch::folder() const
{
    return d->folder;
}

FolderBatch *FolderBatch::holding(const QString &path)
{
    const QMutexLocker locker(&registryLock);
    if (registry.empty())
        return nullptr;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (FolderBatch *batch : registry) {
        if (absolute == batch->d->folder || under(absolute, batch->d->folder))
            return batch;
    }
    return nullptr;
}

bool FolderBatch::adopt(int fd, const QString &path)
{
    const QMutexLocker locker(&d->lock);
    // A close that a signal interrupted has closed the file all the same.
    if (::close(fd) != 0 && errno != EINTR)
        d->failed(errno, path);
    ++d->unflushed;
    if (d->code == 0)
        return true;
    errno = d->code;
    return false;
}

void FolderBatch::noteFolder(const QString &)
{
    const QMutexLocker locker(&d->lock);
    ++d->unflushed;
}

bool FolderBatch::flush(QString *error)
{
    // A batch inside another one's folder: its files went to that one, which flushes them
    // with all the others.
    if (FolderBatch *holder = holding(d->folder); holder && holder != this)
        return true;
    const QMutexLocker locker(&d->lock);
    if (!d->flushAll()) {
        if (error)
            *error = describeError(d->code) + QStringLiteral("（") + QFileInfo(d->failedPath).fileName()
                     + QStringLiteral("）");
        return false;
    }
    return true;
}

bool FolderBatch::commit(const QString &target, bool replacing, QString *error)
{
    if (!flush(error))
        return false;
    const QByteArray from = QFile::encodeName(d->folder);
    const QByteArray to = QFile::encodeName(target);
    auto failed = [&](int code) {
        if (error)
            *error = describeError(code);
        return false;
    };
    if (!replacing) {
        if (::rename(from.constData(), to.constData()) != 0)
            return failed(errno);
        noteStep(DiskStep::Rename, target);
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        noteStep(DiskStep::Rename, target);
    } else {
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return failed(errno);
        // No exchange on this file system: the old folder steps aside, the new one moves in
        // (the old one comes back when that fails), and the old one takes the scratch name.
        const QByteArray aside = from + ".old";
        if (::rename(to.constData(), aside.constData()) != 0)
            return failed(errno);
        if (::rename(from.constData(), to.constData()) != 0) {
            const int code = errno;
            ::rename(aside.constData(), to.constData());
            return failed(code);
        }
        noteStep(DiskStep::Rename, target);
        if (::rename(aside.constData(), from.constData()) != 0)
            filetree::removeTree(QFile::decodeName(aside));
    }
    // flush() wrote the moved folder with everything it holds. Within one parent only the
    // parent's entries change; a move to another parent changes the folder's ".." as well.
    const QString parent = QFileInfo(target).absolutePath();
    if (QFileInfo(d->folder).absolutePath() != parent && !syncFolderNow(target, error))
        return false;
    return syncFolderNow(parent, error);
}

} // namespace pinloft::durable
