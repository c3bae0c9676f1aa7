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
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace pinloft::durable {

namespace {

struct OpenFile {
    int fd;
    QString path;
};

// Files kept open for the common flush. A batch of more files is flushed in rounds of this
// many, so that a large bundle never runs the process out of descriptors.
size_t openLimit()
{
    static const size_t limit = [] {
        rlimit r{};
        const rlim_t soft = ::getrlimit(RLIMIT_NOFILE, &r) == 0 ? r.rlim_cur : 1024;
        return size_t(std::clamp<rlim_t>(soft / 4, 16, 256));
    }();
    return limit;
}

QMutex registryLock;
std::vector<FolderBatch *> registry;

bool under(const QString &path, const QString &folder)
{
    return path.size() > folder.size() && path.startsWith(folder) && path.at(folder.size()) == u'/';
}

} // namespace

struct FolderBatch::State {
    QString folder;
    QMutex lock;
    std::vector<OpenFile> files;
    std::vector<QString> folders; // below the folder, flushed before it
    int code = 0;                 // the first failure of an early flush
    QString failedPath;

    void addFolder(const QString &path)
    {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (absolute != folder && std::find(folders.begin(), folders.end(), absolute) == folders.end())
            folders.push_back(absolute);
    }

    // Write-back on all, then each file's data, then close. The first failure is kept.
    bool flushFiles()
    {
        for (const OpenFile &f : files) {
            // Only a hint to start writing: where the file system cannot, fdatasync does it all.
            ::sync_file_range(f.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            noteStep(DiskStep::WriteBack, f.path);
        }
        for (const OpenFile &f : files) {
            int r;
            do {
                r = ::fdatasync(f.fd);
            } while (r != 0 && errno == EINTR);
            noteStep(DiskStep::FileFlush, f.path);
            int failure = r != 0 ? errno : 0;
            // A close that a signal interrupted has closed the file all the same.
            if (::close(f.fd) != 0 && errno != EINTR && failure == 0)
                failure = errno;
            if (failure != 0 && code == 0) {
                code = failure;
                failedPath = f.path;
            }
        }
        files.clear();
        return code == 0;
    }
};

FolderBatch::FolderBatch(const QString &folder) : d(new State)
{
    d->folder = QFileInfo(folder).absoluteFilePath();
    const QMutexLocker locker(&registryLock);
    registry.push_back(this);
}

FolderBatch::~FolderBatch()
{
    {
        const QMutexLocker locker(&registryLock);
        registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
    }
    for (const OpenFile &f : d->files)
        ::close(f.fd);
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
    d->files.push_back({fd, path});
    d->addFolder(QFileInfo(path).absolutePath());
    if (d->files.size() < openLimit())
        return true;
    if (d->flushFiles())
        return true;
    errno = d->code;
    return false;
}

void FolderBatch::noteFolder(const QString &path)
{
    const QMutexLocker locker(&d->lock);
    d->addFolder(path);
}

bool FolderBatch::flush(QString *error)
{
    const QMutexLocker locker(&d->lock);
    if (!d->flushFiles()) {
        if (error)
            *error = describeError(d->code) + QStringLiteral("（") + QFileInfo(d->failedPath).fileName()
                     + QStringLiteral("）");
        return false;
    }
    // Deeper folders first; the folder itself last, once everything it names is on the disk.
    std::sort(d->folders.begin(), d->folders.end(),
              [](const QString &a, const QString &b) { return a.count(u'/') > b.count(u'/'); });
    for (const QString &folder : d->folders) {
        if (!syncFolderNow(folder, error))
            return false;
    }
    d->folders.clear();
    return syncFolderNow(d->folder, error);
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
    return syncFolderNow(target, error) && syncFolderNow(QFileInfo(target).absolutePath(), error);
}

} // namespace pinloft::durable
