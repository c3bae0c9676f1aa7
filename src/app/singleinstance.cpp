#include "app/singleinstance.h"

#include "platform/filelock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace pinloft {

namespace {

constexpr int kLockWaitMs = 10000;

// A folder of this user that no one else may enter or change.
bool privateFolder(const QString &path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// The files as the message carries them: each path's bytes, closed by a zero byte, which no
// path holds.
QByteArray encodeFiles(const QStringList &files)
{
    QByteArray message;
    for (const QString &f : files)
        message += QFile::encodeName(QFileInfo(f).absoluteFilePath()) + '\0';
    return message;
}

// Only absolute paths: a relative one would name a file of whatever folder this program
// started in, and our senders never send one.
QStringList decodeFiles(const QByteArray &message)
{
    QStringList files;
    qsizetype from = 0;
    for (qsizetype end; (end = message.indexOf('\0', from)) >= 0; from = end + 1) {
        const QString file = QFile::decodeName(message.mid(from, end - from));
        if (QDir::isAbsolutePath(file))
            files << file;
    }
    return files;
}

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent), m_name(std::move(serverName))
{
    // The receiver may show a box whose event loop serves further connections meanwhile: it
    // runs afterwards, from the event loop, once the connection is done with.
    connect(&m_listener, &LocalListener::received, this, [this](const QByteArray &message) {
        QMetaObject::invokeMethod(this, [this, files = decodeFiles(message)] {
            if (m_receiver)
                m_receiver(files);
        }, Qt::QueuedConnection);
    });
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

QString SingleInstance::displayKey()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) {
        display = qEnvironmentVariable("DISPLAY");
        // ":1.0" and ":1" are one server, one desktop.
        const qsizetype colon = display.lastIndexOf(u':');
        const qsizetype dot = display.indexOf(u'.', colon + 1);
        if (colon >= 0 && dot > colon)
            display.truncate(dot);
    }
    QString key = display.isEmpty() ? QStringLiteral("none") : display;
    const QString session = qEnvironmentVariable("XDG_SESSION_ID");
    if (!session.isEmpty())
        key += u'-' + session;
    // A socket's path is short: a long or odd key becomes its digest.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9:._-]{1,40}$"));
    if (!plain.match(key).hasMatch())
        key = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
    return key;
}

QString SingleInstance::handedOverNotice()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = QStringLiteral("なし");
    return QStringLiteral("Pinloft: このディスプレイ（%1）で動いているPinloftに引き渡して終了します。").arg(display);
}

QString SingleInstance::defaultServerName()
{
    const QString folder = privateRuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/pinloft-instance-") + displayKey();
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
    return !m_name.isEmpty() && sendLocalMessage(m_name, encodeFiles(files), timeoutMs) == LocalSend::Sent;
}

bool SingleInstance::listen(std::function<void(const QStringList &)> receiver)
{
    if (m_name.isEmpty())
        return false;
    m_receiver = std::move(receiver);
    return m_listener.listen(m_name);
}

} // namespace pinloft
