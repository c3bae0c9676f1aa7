#include "platform/durableshare.h"

#include "platform/durablefile.h"
#include "platform/durablefolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinloft::durable {

namespace {

PlacedFile placedOf(const struct stat &st)
{
    return PlacedFile{quint64(st.st_dev), quint64(st.st_ino),
                      FileStamp{qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_size)}};
}

// Whether the open file holds exactly bytes, read a piece at a time.
bool holds(int fd, QByteArrayView bytes)
{
    constexpr qsizetype kPiece = 256 * 1024;
    thread_local std::unique_ptr<char[]> buffer(new char[kPiece]);
    qsizetype done = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer.get(), size_t(kPiece), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return done == bytes.size();
        if (done + n > bytes.size() || std::memcmp(buffer.get(), bytes.data() + done, size_t(n)) != 0)
            return false;
        done += n;
    }
}

bool holdsAt(const QString &path, QByteArrayView bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool same = holds(fd, bytes);
    ::close(fd);
    return same;
}

// A stamp of whole seconds cannot tell a write within the second it records.
bool knownUnchanged(const PlacedFile &now, const std::optional<PlacedFile> &seen)
{
    return seen && *seen == now && now.stamp.nanoseconds != 0;
}

// The file at from, linked at path; false (nothing left at path) when it cannot be or holds
// other bytes.
bool linked(const QByteArray &from, const QByteArray &to, const PlacedFile &source, bool known, QByteArrayView bytes,
            PlacedFile *placed)
{
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    struct stat st {};
    // The name must lead to the file looked at, not to one that took its name meanwhile.
    const bool same = ::lstat(to.constData(), &st) == 0 && S_ISREG(st.st_mode) && quint64(st.st_dev) == source.device
                      && quint64(st.st_ino) == source.inode
                      && (known || holdsAt(QFile::decodeName(to), bytes));
    if (!same) {
        ::unlink(to.constData());
        return false;
    }
    *placed = placedOf(st);
    return true;
}

// A clone of the file at from made at path, handed to the batch to be flushed; false
// (nothing left at path) when the file system makes none or the file holds other bytes.
bool cloned(const QByteArray &from, const QByteArray &to, const PlacedFile &source, bool known, QByteArrayView bytes,
            FolderBatch &batch, PlacedFile *placed)
{
    const int in = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(in, &st) == 0 && placedOf(st) == source && (known || holds(in, bytes));
    int out = -1;
    if (ok) {
        out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        ok = out >= 0 && ::ioctl(out, FICLONE, in) == 0 && ::fstat(out, &st) == 0;
    }
    ::close(in);
    if (!ok) {
        if (out >= 0) {
            ::close(out);
            ::unlink(to.constData());
        }
        return false;
    }
    *placed = placedOf(st);
    if (!batch.adopt(out, QFile::decodeName(to))) {
        ::unlink(to.constData());
        return false;
    }
    return true;
}

} // namespace

std::optional<PlacedFile> placedFileAt(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return placedOf(st);
}

std::optional<PlacedFile> fileHolding(const QString &path, QByteArrayView bytes, const std::optional<PlacedFile> &seen)
{
    const std::optional<PlacedFile> now = placedFileAt(path);
    if (!now || now->stamp.size != bytes.size())
        return std::nullopt;
    if (knownUnchanged(*now, seen))
        return now;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    // The file compared must be the one looked at, not one that took its name meanwhile.
    const bool same = ::fstat(fd, &st) == 0 && placedOf(st) == *now && holds(fd, bytes);
    ::close(fd);
    return same ? now : std::nullopt;
}

Result placeFile(const QString &path, QByteArrayView bytes, const QString &from,
                 const std::optional<PlacedFile> &seen, FolderBatch &batch, PlacedFile *placed)
{
    PlacedFile made;
    if (!from.isEmpty()) {
        const QByteArray source = QFile::encodeName(from);
        const QByteArray target = QFile::encodeName(path);
        struct stat st {};
        if (::stat(source.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == bytes.size()) {
            const PlacedFile now = placedOf(st);
            const bool known = knownUnchanged(now, seen);
            if (linked(source, target, now, known, bytes, &made)) {
                batch.noteFolder(QFileInfo(path).absolutePath());
                if (placed)
                    *placed = made;
                return Result::success();
            }
            if (cloned(source, target, now, known, bytes, batch, &made)) {
                if (placed)
                    *placed = made;
                return Result::success();
            }
        }
    }
    if (Result written = writeFile(path, bytes, &batch); !written)
        return written;
    if (placed) {
        const std::optional<PlacedFile> now = placedFileAt(path);
        *placed = now.value_or(PlacedFile{});
    }
    return Result::success();
}

} // namespace pinloft::durable
