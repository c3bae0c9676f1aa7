/*
 * Converts between stored paths and alias data, reads resources of one type from a file, and
 * removes folders under a guard. Reading an alias tries the parsed record first and falls back to
 * a byte scan when that yields no path. Removal depends on a list of declared folders, shared
 * between threads under a mutex, so a folder outside the preference folder must be declared before
 * it can be deleted. Folders are compared by canonical path, with links resolved.
 */
#include "common/bundletools.h"

#include "common/preffolder.h"
#include "common/findercomments.h"
#include "common/pathnotation.h"
#include "common/textencoding.h"
#include "common/trace.h"
#include "platform/alias.h"
#include "platform/appledouble.h"
#include "platform/resourcefork.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>


namespace pinloft {

namespace {

// Text of a colon path inside alias data: UTF-8 when it is valid UTF-8, otherwise, with the
// hint "Shift_JIS", Mac Japanese.
QString decodePath(const QByteArray &bytes, const QString &encodingHint)
{
    // Without the hint, bytes that are not valid UTF-8 are still decoded as UTF-8.
    if (gIsUTF8(bytes) || encodingHint != u"Shift_JIS")
        return gEncDecode(bytes, TextEncoding::Utf8);
    return gEncDecode(bytes, TextEncoding::MacJapanese);
}

// A colon path names at least a volume followed by ":"; anything else is no path.
QString posixOfColonPath(const QByteArray &bytes, const QString &encodingHint)
{
    const QString colonPath = decodePath(bytes, encodingHint);
    return colonPath.contains(u':') ? asAbsPosix(colonPath) : QString();
}

// The added slash makes the match end at a whole name: "/a/bc" is not inside "/a/b". A folder does
// not count as inside itself.
bool isInside(const QString &path, const QString &root)
{
    return path.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

// Guards ownFolders, which holds canonical paths without duplicates and only grows.
QMutex ownFoldersLock;
QStringList ownFolders;

bool isOwnFolder(const QString &canonical)
{
    const QString prefs = QFileInfo(gPrefFolderPath()).canonicalFilePath();
    // An empty prefs, which a missing folder gives, has to be skipped: isInside would turn it into
    // "/" and accept every absolute path. The preference folder itself does not pass here, only
    // what lies below it.
    if (!prefs.isEmpty() && isInside(canonical, prefs))
        return true;
    const QMutexLocker locker(&ownFoldersLock);
    for (const QString &root : std::as_const(ownFolders)) {
        if (canonical == root || isInside(canonical, root))
            return true;
    }
    return false;
}

} // namespace

QString gAbsPath_ex(const QByteArray &aliasData, const QString &encodingHint)
{
    if (aliasData.isEmpty())
        return {};
    if (const auto paths = alias::read(aliasData)) {
        if (!paths->posixPath.isEmpty()) {
            const QString mount = paths->mountPoint.isEmpty() ? QStringLiteral("/")
                                                              : QString::fromUtf8(paths->mountPoint);
            // The record's path is relative to its volume, so the mount point goes in front;
            // cleanPath folds the doubled slashes this can produce.
            return QDir::cleanPath(mount + u'/' + QString::fromUtf8(paths->posixPath));
        }
        // A colon path found here is final: if it contains no ":", the result is empty and the
        // scan below is not tried.
        if (!paths->colonPath.isEmpty())
            return posixOfColonPath(paths->colonPath, encodingHint);
    }
    const QByteArray extracted = gAbsPath_extract(aliasData);
    return extracted.isEmpty() ? QString() : posixOfColonPath(extracted, encodingHint);
}

QByteArray gAlsPath_ex(const QString &storedPath)
{
    if (storedPath.isEmpty())
        return {};
    const QString posix = asAbsPosix(storedPath);
    const QString colon = asPosixAbs(posix);
    if (colon.isEmpty())
        return {};
    alias::Target target;
    target.volumeName = QString::fromUtf16(kRootVolumeName).toUtf8();
    // Only the name is cut to the limit; the colon and POSIX paths are stored whole.
    target.name = gCutUtf8(colon.section(u':', -1).toUtf8(), alias::kMaxNameBytes);
    target.colonPath = colon.toUtf8();
    target.posixPath = posix.toUtf8();
    // Asks the disk at this moment, so a path that does not exist is recorded as no folder.
    target.folder = QFileInfo(posix).isDir();
    return alias::make(target).value_or(QByteArray());
}

QByteArray gAbsPath_extract(const QByteArray &aliasData)
{
    const qsizetype size = aliasData.size();
    for (qsizetype i = 0; i + 2 < size; ++i) {
        if (aliasData.at(i) != 0 || aliasData.at(i + 1) != 2 || aliasData.at(i + 2) != 0)
            continue;
        // Read as unsigned, so lengths above 127 do not turn negative. If the data ends before
        // this byte, 0 makes the match fail.
        const int length = i + 3 < size ? uchar(aliasData.at(i + 3)) : 0;
        // A shorter length is taken as a chance match and the search goes on one byte further. For
        // 00 02 00 09 at i, the result is the nine bytes from i + 4.
        if (length > 4)
            return aliasData.mid(i + 4, length);
    }
    return {};
}

std::optional<QMap<qint16, QByteArray>> gGetResourceFork(const QString &file, const QByteArray &type)
{
    const auto fork = appledouble::readResourceFork(file);
    if (!fork)
        return std::nullopt;
    const auto resources = resourcefork::parse(*fork);
    if (!resources)
        return std::nullopt;
    // Stays empty when the fork is readable but has no resource of the type, which differs from
    // the nullopt above. If a number occurs twice, the later resource replaces the earlier.
    QMap<qint16, QByteArray> ofType;
    for (const resourcefork::Resource &resource : *resources) {
        if (resource.type == type)
            ofType.insert(resource.id, resource.data);
    }
    return ofType;
}

qint64 gDeleteEntireFolder(const QString &folder)
{
    if (folder.isEmpty())
        return 2;
    const QFileInfo info(folder);
    // A link is never followed: removing through it would empty a folder elsewhere.
    if (!info.isSymLink() && info.isDir() && isOwnFolder(info.canonicalFilePath())
        && QDir(info.absoluteFilePath()).removeRecursively())
        return 0;
    // Reached by a refusal as well as by a failed removal; in the latter case part of the contents
    // may already be gone.
    TRACE(QStringLiteral("Shell 実行エラー 1"));
    return 1;
}

bool gDeclareOwnFolder(const QString &folder)
{
    // The folder must exist when it is declared, since a missing one has no canonical path.
    // Resolving both paths also refuses a link that leads to the home folder.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isDir() || QDir(canonical).isRoot()
        || canonical == home || isInside(home, canonical))
        return false;
    const QMutexLocker locker(&ownFoldersLock);
    if (!ownFolders.contains(canonical))
        ownFolders.append(canonical);
    // Declaring a folder again also succeeds.
    return true;
}

} // namespace pinloft
