#include "document/pagebundle.h"

#include "common/typecodes.h"
#include "platform/extattr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace pinloft {

namespace {

constexpr int kFinderInfoSize = 32;
constexpr int kFinderFlagsLow = 9; // low byte of the big-endian Finder flags at 8
constexpr uchar kHiddenExtensionFlag = 0x10;

void setReason(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
}

bool copyRecursively(const QString &from, const QString &to)
{
    const QFileInfo info(from);
    if (info.isSymLink())
        return QFile::link(info.symLinkTarget(), to);
    if (!info.isDir())
        return QFile::copy(from, to);
    if (!QDir().mkdir(to))
        return false;
    const QDir dir(from);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        if (!copyRecursively(dir.filePath(name), QDir(to).filePath(name)))
            return false;
    return true;
}

// Exchanges two paths in one step where the file system can; else moves the old one aside,
// moves the new one in and puts the old one back when that fails. Afterwards the old
// contents are at fresh.
bool swapIn(const QString &fresh, const QString &target, QString *error)
{
    const QByteArray a = QFile::encodeName(fresh);
    const QByteArray b = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        setReason(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const QString aside = fresh + QStringLiteral(".old");
    const QByteArray c = QFile::encodeName(aside);
    if (std::rename(b.constData(), c.constData()) != 0) {
        setReason(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (std::rename(a.constData(), b.constData()) != 0) {
        setReason(error, QString::fromLocal8Bit(std::strerror(errno)));
        std::rename(c.constData(), b.constData());
        return false;
    }
    return std::rename(c.constData(), a.constData()) == 0 || QDir(aside).removeRecursively();
}

QString scratchName(const QFileInfo &target)
{
    static std::atomic<int> counter{0};
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".saving-")
        + QString::number(QCoreApplication::applicationPid()) + u'-' + QString::number(++counter);
}

} // namespace

bool gReplaceBundle(const QString &bundle, const QStringList &ownedEntries, const BundleFiller &fill,
                    QString *error)
{
    const QFileInfo target(bundle);
    const bool replacing = target.exists() || target.isSymLink();
    if (replacing && !target.isDir()) {
        setReason(error, QStringLiteral("同じ名前のファイルがあります。"));
        return false;
    }
    if (!target.absoluteDir().exists()) {
        setReason(error, QStringLiteral("保存先のフォルダがありません。"));
        return false;
    }
    const QString fresh = scratchName(target);
    if (!QDir().mkdir(fresh)) {
        setReason(error, QStringLiteral("保存先にフォルダを作れません。"));
        return false;
    }
    bool ok = true;
    if (replacing) {
        QFile::setPermissions(fresh, QFileInfo(bundle).permissions());
        for (const char *name : {extattr::kComment, extattr::kFinderInfo})
            if (const auto value = extattr::read(bundle, name))
                extattr::write(fresh, name, *value);
        const QDir old(bundle);
        const QStringList names = old.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            if (ownedEntries.contains(name))
                continue;
            if (!copyRecursively(old.filePath(name), QDir(fresh).filePath(name))) {
                setReason(error, QStringLiteral("書類の中のファイルを写せません: ") + name);
                ok = false;
                break;
            }
        }
    }
    ok = ok && fill(fresh, error);
    if (ok) {
        if (replacing) {
            ok = swapIn(fresh, bundle, error);
        } else if (!QDir().rename(fresh, bundle)) {
            setReason(error, QStringLiteral("書類を置けません。"));
            ok = false;
        }
    }
    // After a swap the old contents lie at the scratch path; after a failure the new ones do.
    if (QFileInfo::exists(fresh))
        QDir(fresh).removeRecursively();
    return ok;
}

bool gExtensionHidden(const QString &item)
{
    const auto info = FolderItemEx::gFinderInfo(item);
    return info && info->size() == kFinderInfoSize && (uchar(info->at(kFinderFlagsLow)) & kHiddenExtensionFlag);
}

void gSetExtensionHidden(const QString &item, bool hidden)
{
    const auto old = extattr::read(item, extattr::kFinderInfo);
    if (!old && !hidden)
        return; // nothing recorded means visible already
    QByteArray info = (old && old->size() == kFinderInfoSize) ? *old : QByteArray(kFinderInfoSize, '\0');
    const uchar flags = uchar(info[kFinderFlagsLow]);
    info[kFinderFlagsLow] = char(hidden ? flags | kHiddenExtensionFlag : flags & ~kHiddenExtensionFlag);
    extattr::write(item, extattr::kFinderInfo, info);
}

} // namespace pinloft
