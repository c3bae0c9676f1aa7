#include "platform/regularfile.h"

#include <QFile>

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

} // namespace

Result read(const QString &path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0)
        return failure(errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable, errno);
    if (!S_ISREG(before.st_mode))
        return failure(Status::NotRegular);
    if (before.st_size > maxBytes)
        return failure(Status::TooLarge);
    // Non-blocking, so that a FIFO put in its place meanwhile cannot hold the open.
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return failure(errno == ENOENT ? Status::Missing : Status::Unreadable, errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return failure(Status::NotRegular);
    }
    if (opened.st_size > maxBytes) {
        ::close(fd);
        return failure(Status::TooLarge);
    }
    Result r;
    r.status = Status::Ok;
    r.bytes.resize(qsizetype(opened.st_size));
    qsizetype got = 0;
    // Reads up to the size seen and one byte more: a file that grew beyond the bound is refused.
    while (true) {
        if (got == r.bytes.size()) {
            if (got >= maxBytes) {
                char extra;
                const ssize_t n = ::read(fd, &extra, 1);
                if (n > 0) {
                    ::close(fd);
                    return failure(Status::TooLarge);
                }
                break;
            }
            r.bytes.resize(std::min<qsizetype>(maxBytes, std::max<qsizetype>(got * 2, 4096)));
        }
        const ssize_t n = ::read(fd, r.bytes.data() + got, size_t(r.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return failure(Status::Unreadable, code);
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    r.bytes.resize(got);
    return r;
}

QImage picture(const QString &path, qint64 maxBytes)
{
    const Result file = read(path, maxBytes);
    return file.ok() ? QImage::fromData(file.bytes) : QImage();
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
