#include "platform/savemark.h"

#include "platform/processalive.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pinloft::savemark {

namespace {

constexpr char kHeader[] = "pinloft save mark 1";
constexpr qsizetype kMaxMarkBytes = 512;

QByteArray firstLineOf(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readLine(128).trimmed();
}

quint64 nowNanoseconds()
{
    timespec ts {};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return quint64(ts.tv_sec) * 1000000000u + quint64(ts.tv_nsec);
}

std::optional<Mark> readFrom(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxMarkBytes)
        return std::nullopt;
    char buffer[kMaxMarkBytes];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return std::nullopt;
    const QList<QByteArray> lines = QByteArray(buffer, n).split('\n');
    if (lines.size() < 4 || lines[0] != kHeader)
        return std::nullopt;
    bool ok = false;
    Mark mark;
    mark.sequence = lines[1].toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    mark.host = lines[2];
    mark.boot = lines[3];
    return mark;
}

State byProcess(qint64 pid, bool ownRunning)
{
    if (pid == qint64(::getpid()))
        return ownRunning ? State::Running : State::Ended;
    // A number in use may have been given to another process since.
    return process::runs(pid) ? State::InDoubt : State::Ended;
}

} // namespace

const QByteArray &thisHost()
{
    static const QByteArray host = [] {
        QByteArray id = firstLineOf("/etc/machine-id");
        if (id.isEmpty()) {
            char name[256] = {};
            if (::gethostname(name, sizeof name - 1) == 0)
                id = QByteArray("host:") + name;
        }
        return id;
    }();
    return host;
}

const QByteArray &thisBoot()
{
    static const QByteArray boot = firstLineOf("/proc/sys/kernel/random/boot_id");
    return boot;
}

Held::Held(int dirFd, QByteArray name, quint64 after) : m_dir(dirFd), m_name(std::move(name))
{
    m_fd = ::openat(m_dir, m_name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0)
        return;
    // A file system without locks still gets the mark: its machine and boot tell enough.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    m_sequence = std::max(nowNanoseconds(), after + 1);
    const QByteArray text = QByteArray(kHeader) + '\n' + QByteArray::number(m_sequence) + '\n' + thisHost() + '\n'
                            + thisBoot() + '\n';
    if (::write(m_fd, text.constData(), size_t(text.size())) != text.size()) {
        ::unlinkat(m_dir, m_name.constData(), 0);
        ::close(m_fd);
        m_fd = -1;
    }
}

Held::~Held()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so that nobody takes the leftovers for ended meanwhile.
    ::unlinkat(m_dir, m_name.constData(), 0);
    ::close(m_fd);
}

std::optional<Mark> read(int dirFd, const QByteArray &name)
{
    const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<Mark> mark = readFrom(fd);
    ::close(fd);
    return mark;
}

State stateOf(int dirFd, const QByteArray &markName, qint64 pid, bool ownRunning)
{
    const int fd = ::openat(dirFd, markName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const std::optional<Mark> mark = fd >= 0 ? readFrom(fd) : std::nullopt;
    if (!mark) {
        if (fd >= 0)
            ::close(fd);
        return byProcess(pid, ownRunning);
    }
    // The saving process holds the lock, also when it is this one (a lock is per opening).
    const int locked = ::flock(fd, LOCK_SH | LOCK_NB);
    const int code = errno;
    ::close(fd);
    if (locked != 0 && code == EWOULDBLOCK)
        return State::Running;
    // Another machine's lock may not be seen here.
    if (mark->host.isEmpty() || mark->host != thisHost())
        return State::InDoubt;
    if (mark->boot != thisBoot())
        return State::Ended; // the machine has started again since
    if (locked == 0)
        return State::Ended;
    // No locks on this file system: this machine's process numbers tell what they can.
    return byProcess(pid, ownRunning);
}

} // namespace pinloft::savemark
