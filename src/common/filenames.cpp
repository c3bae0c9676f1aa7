#include "common/filenames.h"

#include "common/appsettings.h"
#include "common/conversions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace pinloft {

bool gSameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool gSameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Two existing items are one by their identity on the disk: a path through a handle of
    // the process (a name that is not UTF-8) resolves to decoded text that other names share.
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() || !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

QString gFileNameOf(const QString &path)
{
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

void gExtractBodyAndExtn(const QString &name, QString &body, QString &extension)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString last = dot < 0 ? QString() : name.mid(dot + 1);
    if (dot < 0 || gChkNumber(last)) {
        body = name;
        extension.clear();
        return;
    }
    body = name.left(dot);
    extension = last;
}

QString gExtractExtn(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString gExtractExtention(const QString &item)
{
    return gExtractExtn(gFileNameOf(item));
}

QString gExtractExtentionAlt(const std::optional<QString> &item, const QString &fallback)
{
    return item ? gExtractExtention(*item) : fallback;
}

QString gExtractPath(const QString &base, const QString &path, bool flag)
{
    Q_UNUSED(flag);
    if (base.isEmpty())
        return {};
    // Compared exactly: the file system tells letter case apart.
    const QString folder = base.endsWith(u'/') ? base : base + u'/';
    return path.startsWith(folder) ? path.mid(folder.size()) : QString();
}

bool gExtensionVisible()
{
    return true;
}

void gFileAddExtF(QString &item, const QString &extension)
{
    if (gAppSettings().gPref[pref::AddExtension] == 0)
        return;
    const QFileInfo info(QDir::cleanPath(item));
    QString body;
    QString current;
    gExtractBodyAndExtn(info.fileName(), body, current);
    if (!current.isEmpty())
        return;
    const QString renamed = info.dir().filePath(info.fileName() + "." + extension);
    // QFile::rename refuses an existing target, so no other file is lost.
    if (QFile::rename(info.filePath(), renamed))
        item = renamed;
}

} // namespace pinloft
