#include "app/singleinstance.h"

#include "platform/filelock.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinloft {

namespace {

// A list of paths never comes near this; a larger message is not ours.
constexpr qint64 kMaxMessage = 4 * 1024 * 1024;
constexpr int kLockWaitMs = 10000;

// A folder of this user that no one else may enter or change.
bool privateFolder(const QString &path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool ours(const QLocalSocket &socket)
{
    return SingleInstance::peerUid(socket.socketDescriptor()) == qint64(::getuid());
}

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent), m_name(std::move(serverName))
{
}

QString SingleInstance::privateRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (privateFolder(runtime))
        return runtime;
    const QString own = QDir::tempPath() + QStringLiteral("/pinloft-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return privateFolder(own) ? own : QString();
}

QString SingleInstance::defaultServerName()
{
    const QString folder = privateRuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/pinloft-instance");
}

qint64 SingleInstance::peerUid(qintptr socketDescriptor)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (socketDescriptor < 0
        || ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof(credentials))
        return -1;
    return qint64(credentials.uid);
}

SingleInstance::Start SingleInstance::start(const QStringList &files, std::function<void(const QStringList &)> receiver,
                                            int timeoutMs)
{
    if (m_name.isEmpty())
        return Start::Alone;
    if (forwardToRunning(files, timeoutMs))
        return Start::Forwarded;
    // Whoever holds the lock listens; the others, once they hold it, find it listening.
    FileLock lock(m_name + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return Start::Alone;
    if (forwardToRunning(files, timeoutMs))
        return Start::Forwarded;
    return listen(std::move(receiver)) ? Start::Listening : Start::Alone;
}

bool SingleInstance::forwardToRunning(const QStringList &files, int timeoutMs) const
{
    if (m_name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (!ours(socket)) {
        socket.abort();
        return false;
    }
    QStringList absolute;
    for (const QString &f : files)
        absolute << QFileInfo(f).absoluteFilePath();
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << absolute;
    QByteArray message;
    QDataStream framed(&message, QIODevice::WriteOnly);
    framed << payload;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

bool SingleInstance::listen(std::function<void(const QStringList &)> receiver)
{
    if (m_name.isEmpty())
        return false;
    // Listening puts a new socket in place of whatever has the name (Qt binds elsewhere and
    // renames): a socket that answers belongs to a running program and must stay.
    if (QFileInfo::exists(m_name) || QFileInfo(m_name).isSymLink()) {
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(500)) {
            probe.abort();
            return false;
        }
        // A program that ended abnormally leaves its socket behind; no one answers on it.
        QLocalServer::removeServer(m_name);
    }
    m_receiver = std::move(receiver);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::takeConnection, Qt::UniqueConnection);
    return m_server.listen(m_name);
}

void SingleInstance::takeConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!ours(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (socket->bytesAvailable() > kMaxMessage) {
                socket->abort();
                return;
            }
            QDataStream in(socket);
            in.startTransaction();
            QByteArray payload;
            in >> payload;
            if (!in.commitTransaction())
                return;  // wait for the rest
            QStringList files;
            QDataStream inner(payload);
            inner >> files;
            socket->disconnectFromServer();
            // The receiver may show a box whose event loop deletes this connection: it runs
            // afterwards, from the event loop, and never sees the socket.
            if (inner.status() == QDataStream::Ok) {
                QMetaObject::invokeMethod(this, [this, files] {
                    if (m_receiver)
                        m_receiver(files);
                }, Qt::QueuedConnection);
            }
        });
    }
}

} // namespace pinloft
