#include "app/singleinstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include <unistd.h>

namespace pinloft {

namespace {
// A list of paths never comes near this; a larger message is not ours.
constexpr qint64 kMaxMessage = 4 * 1024 * 1024;
} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent), m_name(std::move(serverName))
{
}

QString SingleInstance::defaultServerName()
{
    return QStringLiteral("pinloft-%1").arg(::getuid());
}

bool SingleInstance::forwardToRunning(const QStringList &files, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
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
    m_receiver = std::move(receiver);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::takeConnection);
    if (m_server.listen(m_name))
        return true;
    // A program that ended abnormally leaves its socket behind; no one answered on it.
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

void SingleInstance::takeConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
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
            if (inner.status() == QDataStream::Ok && m_receiver)
                m_receiver(files);
            socket->disconnectFromServer();
        });
    }
}

} // namespace pinloft
