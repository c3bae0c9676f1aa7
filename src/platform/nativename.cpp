#include "platform/nativename.h"

#include "platform/filetree.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

#include <cstdlib>
#include <dirent.h>
#include <unistd.h>

namespace pinloft::nativename {

namespace {

// The links of this process, in a private folder of the temporary folder.
class StandIns
{
public:
    ~StandIns()
    {
        if (!m_folder.isEmpty())
            filetree::removeTree(m_folder); // removes the links, never what they lead to
    }

    QString linkTo(const QByteArray &nativePath)
    {
        const QMutexLocker locker(&m_lock);
        if (const auto found = m_links.constFind(nativePath); found != m_links.constEnd())
            return *found;
        if (m_folder.isEmpty()) {
            // The user's runtime folder is private and emptied at logout, so the links of a
            // program that was killed do not stay for long.
            QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
            if (base.isEmpty())
                base = QDir::tempPath();
            QByteArray pattern = QFile::encodeName(base) + "/pinloft-names-XXXXXX";
            if (!::mkdtemp(pattern.data()))
                return {};
            m_folder = QFile::decodeName(pattern);
        }
        // One folder per link, so that two files of the same decoded name do not meet.
        const QString holder = m_folder + u'/' + QString::number(m_links.size());
        const QString name = QFile::decodeName(nativePath.mid(nativePath.lastIndexOf('/') + 1));
        const QString link = holder + u'/' + name;
        if (!QDir().mkdir(holder) || ::symlink(nativePath.constData(), QFile::encodeName(link).constData()) != 0)
            return {};
        m_links.insert(nativePath, link);
        return link;
    }

private:
    QMutex m_lock;
    QString m_folder;
    QHash<QByteArray, QString> m_links;
};

StandIns &standIns()
{
    static StandIns links;
    return links;
}

} // namespace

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

QString standIn(const QByteArray &nativePath)
{
    return standIns().linkTo(nativePath);
}

} // namespace pinloft::nativename
