#pragma once
// One-shot messages between programs of one user over Unix-domain stream sockets, without
// QtNetwork (which drags a dozen libraries into every start). A sender connects to a socket
// file, makes sure the listener runs as the same user, writes one framed message (a 32-bit
// big-endian length, then the bytes) and goes. A listener, served by the event loop, takes the
// messages of senders of the same user and drops everyone else's connections unread.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <sys/types.h>

class QSocketNotifier;

namespace pinloft {

// No message between our programs comes near this; a larger one is not ours.
constexpr qint64 kMaxLocalMessage = 4 * 1024 * 1024;
// What a listener gives senders that are slow or never finish, another program of the user
// included: connections read at once, bytes held for them in all, and the time one message
// may take from its connection on. Whatever exceeds them is dropped.
constexpr int kMaxLocalConnections = 16;
constexpr qint64 kMaxLocalHeld = 2 * kMaxLocalMessage + 64 * 1024;
constexpr int kLocalMessageMs = 1000;

// The user id of the process at the other end of a connected local socket; -1 when unknown.
qint64 localPeerUid(int fd);

enum class LocalSend {
    Sent,        // handed to a listener of this user
    NoListener,  // nothing listens at the path (or the path cannot be a socket's)
    Stranger,    // the listener runs as another user: it got nothing
    Failed,      // the listener did not take the message in time
};

// Sends one message to the listener at path within timeoutMs.
LocalSend sendLocalMessage(const QString &path, const QByteArray &message, int timeoutMs);

// True when a program listens at path (of whichever user); it is sent nothing.
bool localListenerAnswers(const QString &path, int timeoutMs);

class LocalListener : public QObject
{
    Q_OBJECT
public:
    explicit LocalListener(QObject *parent = nullptr);
    // Stops listening and removes the socket file, unless another has been put in its place.
    ~LocalListener() override;

    // Listens at path, readable only by this user. A socket no program answers on (left by
    // one that ended abnormally) is removed first; one that answers, or a file that is not a
    // socket, stays, and listening fails.
    bool listen(const QString &path);
    // The bytes held now for messages still coming.
    qint64 heldBytes() const { return m_held; }
    int openConnections() const { return m_connections; }

Q_SIGNALS:
    // One whole message of a sender of this user.
    void received(const QByteArray &message);

private:
    class Connection;
    void acceptPending();
    void close();

    int m_fd = -1;
    QByteArray m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    QSocketNotifier *m_notifier = nullptr;
    qint64 m_held = 0;
    int m_connections = 0;
};

} // namespace pinloft
