#include "platform/localmessage.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <optional>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pinloft {

namespace {

constexpr int kHeader = 4;

std::optional<sockaddr_un> socketAddress(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Room for the closing zero: a longer path would name another file.
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// A file descriptor closed when it goes out of scope.
struct Fd
{
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

int msLeft(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

// Connects within the time; false when nothing listens there. A listener whose queue is full
// makes connect fail at once (EAGAIN) instead of waiting, so it is tried again until the end.
bool connectBefore(int fd, const sockaddr_un &address, const QDeadlineTimer &deadline)
{
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN || deadline.hasExpired())
            return false;
        ::poll(nullptr, 0, qMin(10, msLeft(deadline)));
    }
}

bool writeAllBefore(int fd, const QByteArray &bytes, const QDeadlineTimer &deadline)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        pollfd writable{fd, POLLOUT, 0};
        if (deadline.hasExpired() || ::poll(&writable, 1, msLeft(deadline)) <= 0)
            return false;
    }
    return true;
}

} // namespace

qint64 localPeerUid(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof(credentials))
        return -1;
    return qint64(credentials.uid);
}

LocalSend sendLocalMessage(const QString &path, const QByteArray &message, int timeoutMs)
{
    const auto address = socketAddress(QFile::encodeName(path));
    if (!address)
        return LocalSend::NoListener;
    if (message.size() > kMaxLocalMessage)
        return LocalSend::Failed;
    const QDeadlineTimer deadline(timeoutMs);
    const Fd socket{newSocket()};
    if (socket.fd < 0 || !connectBefore(socket.fd, *address, deadline))
        return LocalSend::NoListener;
    // The credentials are those the listener had when it began to listen.
    if (localPeerUid(socket.fd) != qint64(::getuid()))
        return LocalSend::Stranger;
    QByteArray frame(kHeader, Qt::Uninitialized);
    qToBigEndian(quint32(message.size()), frame.data());
    frame += message;
    // The bytes stay readable after this end closes: the sender need not wait for the reader.
    return writeAllBefore(socket.fd, frame, deadline) ? LocalSend::Sent : LocalSend::Failed;
}

bool localListenerAnswers(const QString &path, int timeoutMs)
{
    const auto address = socketAddress(QFile::encodeName(path));
    const Fd socket{newSocket()};
    return address && socket.fd >= 0 && connectBefore(socket.fd, *address, QDeadlineTimer(timeoutMs));
}

// One accepted connection, reading its message as it comes, within the listener's bounds.
class LocalListener::Connection : public QObject
{
public:
    Connection(int fd, LocalListener *listener)
        : QObject(listener), m_fd(fd), m_listener(listener), m_notifier(fd, QSocketNotifier::Read)
    {
        ++listener->m_connections;
        QObject::connect(&m_notifier, &QSocketNotifier::activated, this, [this] { readFrom(); });
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, this, [this] { finish(); });
        m_deadline.start(kLocalMessageMs);
    }
    ~Connection() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    void readFrom()
    {
        char chunk[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN)
                return;  // the rest comes later
            if (n <= 0) {
                finish();  // gone before the whole message came
                return;
            }
            m_bytes.append(chunk, n);
            if (m_bytes.size() >= kHeader) {
                const qint64 length = qFromBigEndian<quint32>(m_bytes.constData());
                if (length > kMaxLocalMessage) {
                    finish();
                    return;
                }
                if (m_bytes.size() >= kHeader + length) {
                    const QByteArray message = m_bytes.mid(kHeader, length);
                    LocalListener *listener = m_listener;
                    finish();
                    Q_EMIT listener->received(message);
                    return;
                }
                // Room for the whole frame at once: the buffer does not grow past it.
                m_bytes.reserve(kHeader + length);
            }
            if (!account()) {
                finish();
                return;
            }
        }
    }

    // Counts this connection's buffer in the listener's total; false when that is over the bound.
    bool account()
    {
        m_listener->m_held += m_bytes.capacity() - m_counted;
        m_counted = m_bytes.capacity();
        return m_listener->m_held <= kMaxLocalHeld;
    }

    // Closes the connection; the object goes once the event loop is done with it.
    void finish()
    {
        if (m_fd < 0)
            return;
        m_notifier.setEnabled(false);
        m_deadline.stop();
        ::close(m_fd);
        m_fd = -1;
        m_bytes = QByteArray();
        account();
        --m_listener->m_connections;
        deleteLater();
    }

    int m_fd;
    LocalListener *m_listener;
    QSocketNotifier m_notifier;
    QTimer m_deadline;
    QByteArray m_bytes;
    qint64 m_counted = 0;
};

LocalListener::LocalListener(QObject *parent) : QObject(parent) {}

LocalListener::~LocalListener()
{
    close();
}

bool LocalListener::listen(const QString &path)
{
    close();
    const QByteArray name = QFile::encodeName(path);
    const auto address = socketAddress(name);
    if (!address)
        return false;
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0) {
        // A socket that answers belongs to a running program and must stay.
        if (!(S_ISSOCK(st.st_mode) || S_ISLNK(st.st_mode)) || localListenerAnswers(path, 500))
            return false;
        ::unlink(name.constData());
    }
    const int fd = newSocket();
    if (fd < 0)
        return false;
    // The private folder keeps others out already; the mode says the same of the socket.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&*address), sizeof(*address)) != 0
        || ::chmod(name.constData(), 0600) != 0 || ::listen(fd, 16) != 0 || ::lstat(name.constData(), &st) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = name;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LocalListener::acceptPending);
    return true;
}

void LocalListener::acceptPending()
{
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // Another user's is not read at all; past the bound, senders that never finish would
        // hold the program's files and memory.
        if (localPeerUid(fd) != qint64(::getuid()) || m_connections >= kMaxLocalConnections) {
            ::close(fd);
            continue;
        }
        new Connection(fd, this);
    }
}

void LocalListener::close()
{
    if (m_fd < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_fd);
    m_fd = -1;
    // Only our own socket file: a later program may have put its own in place.
    struct stat st {};
    if (::lstat(m_path.constData(), &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode)
        ::unlink(m_path.constData());
    m_path.clear();
}

} // namespace pinloft
