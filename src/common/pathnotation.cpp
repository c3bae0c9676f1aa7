/*
 * Converts by splitting a path at one notation's separator and swapping "/" and ":" inside each
 * part, so such a character within a name survives.
 */
#include "common/pathnotation.h"

#include <QDir>
#include <QStringList>

namespace pinloft {

QString asAbsPosix(const QString &colonPath)
{
    if (colonPath.isEmpty())
        return {};
    if (colonPath.startsWith(u'/'))
        return QDir::cleanPath(colonPath);
    QStringList parts = colonPath.split(u':');
    parts.removeFirst();  // the volume
    // A trailing ":" leaves an empty last part, dropped here: "Disk:a/b:" becomes "/a:b".
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QString posix;
    for (const QString &part : std::as_const(parts))
        posix += u'/' + QString(part).replace(u'/', u':');
    // A volume alone, "Disk" or "Disk:", has no parts left and gives the root.
    return posix.isEmpty() ? QStringLiteral("/") : posix;
}

QString asPosixAbs(const QString &posixPath)
{
    if (!posixPath.startsWith(u'/'))
        return {};
    const QString clean = QDir::cleanPath(posixPath);
    QString colon = QString::fromUtf16(kRootVolumeName);
    if (clean == u"/")
        return colon + u':';
    const QStringList parts = clean.mid(1).split(u'/');
    for (const QString &part : parts)
        colon += u':' + QString(part).replace(u':', u'/');
    return colon;
}

} // namespace pinloft
