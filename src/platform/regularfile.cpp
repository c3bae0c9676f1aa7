#include "platform/regularfile.h"

#include "platform/picturebytes.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinloft::regularfile {

namespace {

Result failure(Status status, int code = 0)
{
    Result r;
    r.status = status;
    r.code = code;
    return r;
}

// Pieces of a long read, between which a cancel is noticed.
constexpr qsizetype kPiece = qsizetype(4) << 20;

// A descriptor of the plain file at path, no larger than maxBytes; -1 and the reason in
// failed when it is none.
int openPlain(const QString &path, qint64 maxBytes, Result &failed, qint64 &size)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) {
        failed = failure(errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable, errno);
        return -1;
    }
    if (!S_ISREG(before.st_mode) || before.st_size > maxBytes) {
        failed = failure(S_ISREG(before.st_mode) ? Status::TooLarge : Status::NotRegular);
        return -1;
    }
    // Non-blocking, so that a FIFO put in its place meanwhile cannot hold the open.
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        failed = failure(errno == ENOENT ? Status::Missing : Status::Unreadable, errno);
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > maxBytes) {
        failed = failure(S_ISREG(opened.st_mode) ? Status::TooLarge : Status::NotRegular);
        ::close(fd);
        return -1;
    }
    size = opened.st_size;
    return fd;
}

} // namespace

Result read(const QString &path, qint64 maxBytes, const std::atomic<bool> *cancel)
{
    Result failed;
    qint64 size = 0;
    const int fd = openPlain(path, maxBytes, failed, size);
    if (fd < 0)
        return failed;
    Result r;
    r.status = Status::Ok;
    r.bytes.resize(qsizetype(size));
    qsizetype got = 0;
    while (true) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            ::close(fd);
            return failure(Status::Cancelled);
        }
        char *into = r.bytes.data() + got;
        qsizetype room = std::min(r.bytes.size() - got, kPiece);
        // Once the size seen is read, a small probe finds the end, so that a large buffer is
        // not grown only to learn that nothing follows. A file that grew meanwhile is read on;
        // one byte beyond the bound refuses it.
        char probe[4096];
        const bool probing = room == 0;
        if (probing) {
            into = probe;
            room = std::min<qsizetype>(qsizetype(sizeof probe), maxBytes - got + 1);
        }
        const ssize_t n = ::read(fd, into, size_t(room));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return failure(Status::Unreadable, code);
        }
        if (n == 0)
            break;
        if (probing) {
            if (got + n > maxBytes) {
                ::close(fd);
                return failure(Status::TooLarge);
            }
            r.bytes.append(probe, n);
        }
        got += n;
    }
    ::close(fd);
    r.bytes.resize(got);
    return r;
}

Status open(QFile &file, const QString &path, qint64 maxBytes, int *code)
{
    Result failed;
    qint64 size = 0;
    const int fd = openPlain(path, maxBytes, failed, size);
    if (code)
        *code = failed.code;
    if (fd < 0)
        return failed.status;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Status::Unreadable;
    }
    return Status::Ok;
}

QImage picture(const QString &path, qint64 maxBytes)
{
    const Result file = read(path, maxBytes);
    return file.ok() ? picturebytes::decode(file.bytes) : QImage();
}

bool isPlainFile(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString describe(const Result &result)
{
    switch (result.status) {
    case Status::Ok:
        return {};
    case Status::Missing:
        return QStringLiteral("ファイルがありません。");
    case Status::NotRegular:
        return QStringLiteral("通常のファイルではありません。");
    case Status::TooLarge:
        return QStringLiteral("ファイルが大きすぎます。");
    case Status::Cancelled:
        return QStringLiteral("読み込みを中止しました。");
    case Status::Unreadable:
        break;
    }
    if (result.code == EACCES || result.code == EPERM)
        return QStringLiteral("読み込みの権限がありません。");
    return QStringLiteral("ファイルを読み込めません。")
           + (result.code ? QStringLiteral("（") + QString::fromLocal8Bit(std::strerror(result.code)) + u'）'
                          : QString());
}

} // namespace pinloft::regularfile
