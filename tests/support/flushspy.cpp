/*
 * Defines fsync, fdatasync and the rename calls itself, so that calls in the test program which
 * resolve to these names are recorded before they go on to the kernel. The C functions at the end
 * pass through flushed() or renamed() into one Spy, shared by the whole process and guarded by its
 * mutex. Recording happens only while a FlushSpy lives, and failOnce() must come after its
 * construction, which clears any failure asked for.
 */
#include "support/flushspy.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace pinloft::test {

namespace {

struct Spy {
    std::mutex lock;
    bool alive = false;
    std::vector<DiskCall> calls;
    QString failing; // empty: none
    DiskCall::Kind failingKind = DiskCall::DataFlush;
};

// Made on first use, so a flush or rename during static initialisation already finds it.
Spy &spy()
{
    static Spy s;
    return s;
}

QString linkTarget(const QByteArray &link)
{
    char buffer[4096];
    // readlink() writes no null at the end, so the text is built from the returned length.
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer - 1);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, n)) : QString();
}

QString pathOfFd(int fd)
{
    return linkTarget("/proc/self/fd/" + QByteArray::number(fd));
}

// Follows the kernel's rule: an absolute name ignores dirFd. With the working directory /tmp, "a"
// becomes "/tmp/a".
QString pathAt(int dirFd, const char *name)
{
    if (name[0] == '/')
        return QFile::decodeName(name);
    const QString folder = dirFd == AT_FDCWD ? linkTarget("/proc/self/cwd") : pathOfFd(dirFd);
    return folder + u'/' + QFile::decodeName(name);
}

// Records a flush; true when it is to fail.
bool noteFlush(DiskCall::Kind kind, int fd)
{
    Spy &s = spy();
    const std::lock_guard<std::mutex> locker(s.lock);
    if (!s.alive)
        return false;
    DiskCall call{kind, pathOfFd(fd), {}, false};
    if (!s.failing.isEmpty() && kind == s.failingKind && call.path.contains(s.failing)) {
        call.failed = true;
        // Cleared on the first match, so a repeated flush of the same file succeeds.
        s.failing.clear();
    }
    s.calls.push_back(call);
    return call.failed;
}

int flushed(DiskCall::Kind kind, int fd, long number)
{
    // A flush chosen to fail never reaches the kernel.
    if (noteFlush(kind, fd)) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(number, fd));
}

int renamed(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    {
        // The inner block releases the lock before the system call. The rename is noted
        // beforehand, so it is listed even if the kernel then refuses it.
        Spy &s = spy();
        const std::lock_guard<std::mutex> locker(s.lock);
        if (s.alive)
            s.calls.push_back({DiskCall::Rename, pathAt(fromDir, from), pathAt(toDir, to), false});
    }
    return int(::syscall(SYS_renameat2, fromDir, from, toDir, to, flags));
}

} // namespace

FlushSpy::FlushSpy()
{
    const std::lock_guard<std::mutex> locker(spy().lock);
    spy().alive = true;
    spy().calls.clear();
    spy().failing.clear();
}

// Calls after this go straight to the kernel, unrecorded.
FlushSpy::~FlushSpy()
{
    const std::lock_guard<std::mutex> locker(spy().lock);
    spy().alive = false;
}

std::vector<DiskCall> FlushSpy::calls() const
{
    const std::lock_guard<std::mutex> locker(spy().lock);
    return spy().calls;
}

void FlushSpy::failOnce(const QString &part, DiskCall::Kind kind)
{
    const std::lock_guard<std::mutex> locker(spy().lock);
    spy().failing = part;
    spy().failingKind = kind;
}

// Gives an index, or -1 when nothing matches, so tests can compare the order of two calls. A
// rename matches by either of its paths.
int FlushSpy::first(const std::vector<DiskCall> &calls, DiskCall::Kind kind, const QString &end)
{
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == kind && (calls[i].path.endsWith(end) || (kind == DiskCall::Rename && calls[i].to.endsWith(end))))
            return int(i);
    }
    return -1;
}

int FlushSpy::last(const std::vector<DiskCall> &calls, DiskCall::Kind kind, const QString &end)
{
    // Testing before the decrement keeps the unsigned index from wrapping, also for an empty list.
    for (size_t i = calls.size(); i-- > 0;) {
        if (calls[i].kind == kind && (calls[i].path.endsWith(end) || (kind == DiskCall::Rename && calls[i].to.endsWith(end))))
            return int(i);
    }
    return -1;
}

} // namespace pinloft::test

using pinloft::test::DiskCall;

extern "C" int fdatasync(int fd)
{
    return pinloft::test::flushed(DiskCall::DataFlush, fd, SYS_fdatasync);
}

extern "C" int fsync(int fd)
{
    return pinloft::test::flushed(DiskCall::Flush, fd, SYS_fsync);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    return pinloft::test::renamed(AT_FDCWD, from, AT_FDCWD, to, 0);
}

extern "C" int renameat(int fromDir, const char *from, int toDir, const char *to) noexcept
{
    return pinloft::test::renamed(fromDir, from, toDir, to, 0);
}

extern "C" int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags) noexcept
{
    return pinloft::test::renamed(fromDir, from, toDir, to, flags);
}
