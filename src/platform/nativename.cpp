#include "platform/nativename.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace pinloft::nativename {

QList<QByteArray> list(const QString &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

bool survives(const QByteArray &name)
{
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

QByteArray join(const QString &folder, const QByteArray &name)
{
    return QFile::encodeName(folder) + '/' + name;
}

Handle::Handle(const QByteArray &nativePath)
    : m_fd(::open(nativePath.constData(), O_PATH | O_CLOEXEC))
{
}

Handle::~Handle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString Handle::path() const
{
    return m_fd < 0 ? QString() : QStringLiteral("/proc/self/fd/") + QString::number(m_fd);
}

QString readable(const QByteArray &name, qsizetype maxBytes)
{
    const QString text = QFile::decodeName(name);
    if (text.toUtf8().size() <= maxBytes)
        return text;
    const qsizetype dot = text.lastIndexOf(u'.');
    const QString extension = dot > 0 && text.size() - dot <= 16 ? text.mid(dot) : QString();
    QString body = text.left(text.size() - extension.size());
    while (!body.isEmpty() && (body + extension).toUtf8().size() > maxBytes)
        body.chop(body.size() >= 2 && body.at(body.size() - 1).isLowSurrogate() ? 2 : 1);
    return body + extension;
}

} // namespace pinloft::nativename
