#include "platform/durablefile.h"

#include "platform/disklog.h"
#include "platform/durablefolder.h"
#include "platform/filetree.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace pinloft::durable {

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Long writes are copied a stretch at a time into a small buffer of the writing thread's own,
// and written from there. On a virtual machine whose host keeps the page tables, the kernel
// reading megabytes of memory the program just filled (an undo step's archive) faults on
// nearly every page; reading the same few pages again and again does not.
constexpr qsizetype kWriteStretch = 256 * 1024;

// Retries a call that a signal interrupted.
template<class F>
auto retrying(F call)
{
    decltype(call()) r;
    do {
        r = call();
    } while (r < 0 && errno == EINTR);
    return r;
}

} // namespace

QString describeError(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます。");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込みの権限がありません。");
    case EROFS:
        return QStringLiteral("ディスクが読み出し専用です。");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("保存先のフォルダがありません。");
    case 0:
        return QStringLiteral("書き込みが途中で止まりました。");
    default:
        return QString::fromLocal8Bit(std::strerror(code));
    }
}

Writer::Writer(QString path, Lifetime lifetime) : m_path(std::move(path)), m_lifetime(lifetime) {}

Writer::Writer(QString path, FolderBatch &batch) : m_path(std::move(path)), m_lifetime(Lifetime::Lasting), m_batch(&batch) {}

Writer::~Writer()
{
    discard();
}

bool Writer::fail(int code, const QString &step)
{
    if (!m_failed) {
        m_failed = true;
        m_code = code;
        m_error = describeError(code) + QStringLiteral("（") + step + QStringLiteral(": ")
                  + QFileInfo(m_path).fileName() + QStringLiteral("）");
    }
    discard();
    return false;
}

void Writer::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_fresh.isEmpty()) {
        ::unlink(encoded(m_fresh).constData());
        m_fresh.clear();
    }
}

void Writer::setAttribute(const char *name, const QByteArray &value)
{
    if (m_fd >= 0)
        ::fsetxattr(m_fd, name, value.constData(), size_t(value.size()), 0);
}

bool Writer::open()
{
    if (m_failed || m_fd >= 0)
        return !m_failed;
    if (m_batch) {
        // Nobody looks into a batch's folder before it is flushed and moved: the file is
        // written under its own name, and a failed one is removed like a scratch file. A file
        // found at the name is replaced, never written into: it may be a link to a file of
        // the bundle being replaced (durableshare.h).
        const QByteArray path = encoded(m_path);
        if (::unlink(path.constData()) != 0 && errno != ENOENT)
            return fail(errno, QStringLiteral("作成"));
        const int fd = retrying([&] {
            return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        });
        if (fd < 0)
            return fail(errno, QStringLiteral("作成"));
        m_fd = fd;
        m_fresh = m_path;
        return true;
    }
    const QFileInfo target(m_path);
    const QString base = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".new-");
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = base + QString::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 36);
        const int fd = retrying([&] {
            return ::open(encoded(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        });
        if (fd >= 0) {
            m_fd = fd;
            m_fresh = candidate;
            break;
        }
        if (errno != EEXIST)
            return fail(errno, QStringLiteral("作成"));
    }
    if (m_fd < 0)
        return fail(EEXIST, QStringLiteral("作成"));
    // A file that is replaced keeps its permissions.
    struct stat old {};
    if (::lstat(encoded(m_path).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(m_fd, old.st_mode & 07777);
    return true;
}

bool Writer::reserve(qint64 bytes)
{
    if (m_failed || (m_fd < 0 && !open()))
        return false;
    if (bytes <= 0 || retrying([&] { return ::fallocate(m_fd, 0, 0, off_t(bytes)); }) == 0)
        return true;
    if (errno == EOPNOTSUPP || errno == ENOSYS)
        return true;
    return fail(errno, QStringLiteral("領域の確保"));
}

bool Writer::write(QByteArrayView bytes)
{
    if (m_failed || (m_fd < 0 && !open()))
        return false;
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const qsizetype stretch = std::min(left, kWriteStretch);
        const char *from = p;
        if (bytes.size() > kWriteStretch) {
            thread_local std::unique_ptr<char[]> buffer(new char[kWriteStretch]);
            std::memcpy(buffer.get(), p, size_t(stretch));
            from = buffer.get();
        }
        const ssize_t n = retrying([&] { return ::write(m_fd, from, size_t(stretch)); });
        if (n < 0)
            return fail(errno, QStringLiteral("書き込み"));
        if (n == 0)
            return fail(ENOSPC, QStringLiteral("書き込み"));
        p += n;
        left -= n;
        m_position += n;
    }
    m_end = std::max(m_end, m_position);
    return true;
}

bool Writer::writeAhead(qint64 offset, QByteArrayView bytes)
{
    if (m_failed || (m_fd < 0 && !open()))
        return false;
    if (offset != m_position) {
        if (::lseek(m_fd, off_t(offset), SEEK_SET) < 0)
            return fail(errno, QStringLiteral("書き込み"));
        m_position = offset;
    }
    if (!write(bytes))
        return false;
    // Only a hint: a file system that cannot start the write-back leaves it all to the flush.
    ::sync_file_range(m_fd, off_t(offset), off_t(bytes.size()), SYNC_FILE_RANGE_WRITE);
    return true;
}

bool Writer::truncate(qint64 size)
{
    if (m_failed || (m_fd < 0 && !open()))
        return false;
    if (size == m_end)
        return true;
    if (retrying([&] { return ::ftruncate(m_fd, off_t(size)); }) != 0)
        return fail(errno, QStringLiteral("書き込み"));
    m_end = size;
    return true;
}

Result Writer::commit()
{
    const auto failed = [this] { return Result::failure(m_error, m_path); };
    const auto failing = [&](int code, const QString &step) {
        fail(code, step);
        return failed();
    };
    if (m_failed || (m_fd < 0 && !open()))
        return failed();
    if (m_batch) {
        // Nobody sees this folder before the batch flushes it: the name now, the flush later.
        if (m_fresh != m_path) {
            if (::rename(encoded(m_fresh).constData(), encoded(m_path).constData()) != 0)
                return failing(errno, QStringLiteral("置き換え"));
            noteStep(DiskStep::Rename, m_path);
        }
        m_fresh.clear();
        if (!m_batch->adopt(std::exchange(m_fd, -1), m_path))
            return failing(errno, QStringLiteral("ディスクへの書き出し"));
        return Result::success();
    }
    const bool lasting = m_lifetime == Lifetime::Lasting;
    if (lasting) {
        if (retrying([&] { return ::fdatasync(m_fd); }) != 0)
            return failing(errno, QStringLiteral("ディスクへの書き出し"));
        noteStep(DiskStep::FileFlush, m_fresh);
    }
    if (::close(std::exchange(m_fd, -1)) != 0 && errno != EINTR)
        return failing(errno, QStringLiteral("書き込みの終了"));
    // A rename over the last name of a file frees its blocks before it returns, a millisecond
    // for a few megabytes: held open, a large replaced file is freed once it is let go, after
    // the save. A small one is freed sooner than a thread starts.
    constexpr qint64 kFreedLater = 256 * 1024;
    int replaced = ::open(encoded(m_path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (struct stat st {}; replaced >= 0 && (::fstat(replaced, &st) != 0 || st.st_size < kFreedLater))
        ::close(std::exchange(replaced, -1));
    const auto letGo = qScopeGuard([replaced] {
        if (replaced >= 0)
            filetree::closeLater(replaced);
    });
    if (::rename(encoded(m_fresh).constData(), encoded(m_path).constData()) != 0)
        return failing(errno, QStringLiteral("置き換え"));
    noteStep(DiskStep::Rename, m_path);
    m_fresh.clear();
    if (!lasting)
        return Result::success();
    if (Result synced = syncFolder(QFileInfo(m_path).absolutePath()); !synced) {
        m_failed = true;
        m_error = synced.message();
        return synced;
    }
    return Result::success();
}

namespace {

Result writeWhole(Writer &writer, const QString &path, QByteArrayView bytes, const char *attribute = nullptr,
                  const QByteArray &value = {})
{
    if (!writer.open())
        return Result::failure(writer.errorString(), path);
    if (attribute)
        writer.setAttribute(attribute, value);
    if (writer.write(bytes))
        return writer.commit();
    return Result::failure(writer.errorString(), path);
}

} // namespace

Result writeFile(const QString &path, QByteArrayView bytes, Lifetime lifetime)
{
    Writer writer(path, lifetime);
    return writeWhole(writer, path, bytes);
}

Result writeFile(const QString &path, QByteArrayView bytes, const char *attribute, const QByteArray &value)
{
    Writer writer(path);
    return writeWhole(writer, path, bytes, attribute, value);
}

Result writeFile(const QString &path, QByteArrayView bytes, FolderBatch *batch)
{
    if (!batch)
        return writeFile(path, bytes);
    Writer writer(path, *batch);
    return writeWhole(writer, path, bytes);
}

std::optional<QString> moveAsideUnlessPlain(const QString &path)
{
    struct stat st {};
    if (::lstat(encoded(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return std::nullopt;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".aside-") + stamp;
    struct stat taken {};
    for (int n = 2; ::lstat(encoded(aside).constData(), &taken) == 0 && n < 1000; ++n)
        aside = path + QStringLiteral(".aside-") + stamp + u'-' + QString::number(n);
    if (::rename(encoded(path).constData(), encoded(aside).constData()) != 0)
        return std::nullopt;
    return aside;
}

Result syncFolder(const QString &folder)
{
    const int fd = retrying([&] { return ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return Result::failure(describeError(errno), folder);
    // Some file systems cannot sync a folder (EINVAL); their entries are as durable as they get.
    const bool ok = retrying([&] { return ::fsync(fd); }) == 0 || errno == EINVAL || errno == EROFS;
    const int code = errno;
    noteStep(DiskStep::FolderFlush, folder);
    ::close(fd);
    return ok ? Result::success() : Result::failure(describeError(code), folder);
}

Result syncFolders(const QStringList &folders)
{
    // Each folder by itself: that writes only its entries, where a pass of the file system
    // would wait for every other program's unwritten files on the same disk as well.
    for (const QString &folder : folders) {
        if (Result synced = syncFolder(folder); !synced)
            return synced;
    }
    return Result::success();
}

} // namespace pinloft::durable
