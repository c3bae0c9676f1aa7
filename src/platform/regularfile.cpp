#include "platform/regularfile.h"

#include "platform/parallel.h"
#include "platform/picturebytes.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <vector>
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
// Room beyond the size seen, in which the end of a file shows.
constexpr qint64 kSlack = 4096;
// Files from this size on are read in parts at once. From the page cache the time goes into
// the kernel's copy into fresh memory, which threads share out; a smaller file gains nothing.
constexpr qint64 kPartsFrom = qint64(16) << 20;
constexpr int kParts = 4;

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

// Reads [0, size) of fd into data in parts at once. whole says whether every part got all its
// bytes: a file that was shortened meanwhile leaves a gap, to be read again in one go.
Status readInParts(int fd, char *data, qint64 size, const std::atomic<bool> *cancel, int *code, bool &whole)
{
    struct Part {
        qint64 at;
        qint64 end;
        int error = 0;
        bool cut = false;
    };
    std::vector<Part> parts;
    for (int i = 0; i < kParts; ++i)
        parts.push_back({size * i / kParts, size * (i + 1) / kParts});
    inParallel(parts, [&](Part &p) {
        while (p.at < p.end) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                return false;
            const ssize_t n = ::pread(fd, data + p.at, size_t(std::min<qint64>(p.end - p.at, kPiece)), p.at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                p.error = errno;
                return false;
            }
            if (n == 0) {
                p.cut = true;
                break;
            }
            p.at += n;
        }
        return true;
    });
    whole = true;
    for (const Part &p : parts) {
        if (p.error) {
            if (code)
                *code = p.error;
            return Status::Unreadable;
        }
        whole = whole && !p.cut;
    }
    return cancel && cancel->load(std::memory_order_relaxed) ? Status::Cancelled : Status::Ok;
}

} // namespace

Result read(const QString &path, qint64 maxBytes, const std::atomic<bool> *cancel)
{
    Result r;
    r.status = readInto(r.bytes, path, maxBytes, cancel, &r.code);
    if (!r.ok())
        r.bytes = QByteArray();
    return r;
}

Status readInto(QByteArray &bytes, const QString &path, qint64 maxBytes, const std::atomic<bool> *cancel, int *code)
{
    bytes.resize(0); // the room stays
    Result failed;
    qint64 size = 0;
    const int fd = openPlain(path, maxBytes, failed, size);
    if (code)
        *code = failed.code;
    if (fd < 0)
        return failed.status;
    // Room for the size seen and a little more: a file of that size ends the one read that
    // fills it short of the room, so no second read is needed to find its end. A file that
    // grew meanwhile is read on; one byte beyond the bound refuses it.
    const qint64 bound = maxBytes < std::numeric_limits<qint64>::max() ? maxBytes + 1 : maxBytes;
    bytes.resize(qsizetype(std::min(size + kSlack, bound)));
    qsizetype got = 0;
    Status status = Status::Ok;
    if (size >= kPartsFrom) {
        bool whole = false;
        status = readInParts(fd, bytes.data(), size, cancel, code, whole);
        if (whole)
            got = qsizetype(size); // what follows is read on to find the end
    }
    while (status == Status::Ok) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            status = Status::Cancelled;
            break;
        }
        if (got == bytes.size())
            bytes.resize(qsizetype(std::min(bound, qint64(got) + std::max<qint64>(got, kSlack))));
        const qsizetype room = std::min(bytes.size() - got, kPiece);
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(room), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (code)
                *code = errno;
            status = Status::Unreadable;
            break;
        }
        if (n == 0)
            break;
        got += n;
        if (got > maxBytes) {
            status = Status::TooLarge;
            break;
        }
        // A plain file reads short only at its end. One that says it is empty may still give
        // bytes, a page at a time (the kernel's own files): it is read until it gives none.
        if (n < room && got >= size && size > 0)
            break;
    }
    ::close(fd);
    bytes.resize(status == Status::Ok ? got : 0);
    return status;
}

namespace {

void changeTimes(const struct stat &st, qint64 (&out)[4])
{
    out[0] = st.st_mtim.tv_sec;
    out[1] = st.st_mtim.tv_nsec;
    out[2] = st.st_ctim.tv_sec;
    out[3] = st.st_ctim.tv_nsec;
}

} // namespace

Opened::~Opened()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Status Opened::open(const QString &path, qint64 maxBytes, int *code)
{
    Result failed;
    const int fd = openPlain(path, maxBytes, failed, m_size);
    if (code)
        *code = failed.code;
    if (fd < 0)
        return failed.status;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        if (code)
            *code = errno;
        ::close(fd);
        return Status::Unreadable;
    }
    changeTimes(st, m_changed);
    m_fd = fd;
    return Status::Ok;
}

bool Opened::readAt(qint64 at, char *to, qsizetype n)
{
    while (n > 0) {
        const ssize_t got = ::pread(m_fd, to, size_t(n), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0)
                m_error.store(errno, std::memory_order_relaxed);
            return false;
        }
        to += got;
        at += got;
        n -= got;
    }
    return true;
}

bool Opened::unchanged() const
{
    struct stat st {};
    qint64 now[4] = {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return false;
    changeTimes(st, now);
    return st.st_size == m_size && std::equal(std::begin(now), std::end(now), std::begin(m_changed));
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
