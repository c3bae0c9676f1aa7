#include "document/pagebundle.h"

#include "common/bundlefile.h"
#include "common/typecodes.h"
#include "platform/durablefile.h"
#include "platform/durablefolder.h"
#include "platform/extattr.h"
#include "platform/filetree.h"
#include "platform/nativename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <atomic>
#include <cstdio>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pinloft {

using namespace Qt::StringLiterals;

namespace {

constexpr int kFinderInfoSize = 32;
constexpr int kFinderFlagsLow = 9; // low byte of the big-endian Finder flags at 8
constexpr uchar kHiddenExtensionFlag = 0x10;

void setReason(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
}

QString systemReason(int code)
{
    return durable::describeError(code);
}

const QString kScratchInfix = QStringLiteral(".saving-");

QString scratchName(const QFileInfo &target)
{
    static std::atomic<int> counter{0};
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() + kScratchInfix
        + QString::number(QCoreApplication::applicationPid()) + u'-' + QString::number(++counter);
}

bool processRuns(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// The real bundles this program is saving now; their scratch folders are not leftovers.
QMutex savingLock;
QSet<QString> saving;

// Where the bundle really is: a link is followed to its folder (a dangling one gives
// nothing), a path that does not exist yet stays as it is. A link to a folder whose name is
// not UTF-8 gives nothing too: its decoded path names no file, and writing there would make
// a second bundle beside the real one.
std::optional<QString> realBundlePath(const QString &bundle)
{
    const QFileInfo info(bundle);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (target.isEmpty() || !QFileInfo::exists(target))
            return std::nullopt;
        return target;
    }
    return info.absoluteFilePath();
}

} // namespace

namespace {

// A scratch folder of an earlier save of a bundle, by the bytes of its name.
struct ScratchName {
    QByteArray bundle; // the bundle's name
    qint64 pid;
    bool old; // the contents before that save, moved aside
};

// ".<bundle>.saving-<pid>-<n>[.old]"; a name of any bytes comes through Latin-1 unchanged.
std::optional<ScratchName> parseScratchName(const QByteArray &entry)
{
    static const QRegularExpression pattern(u"^\\.(.+)\\.saving-(\\d+)-\\d+(\\.old)?$"_s);
    const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(entry));
    if (!m.hasMatch())
        return std::nullopt;
    return ScratchName{m.captured(1).toLatin1(), m.captured(2).toLongLong(), m.capturedLength(3) > 0};
}

// A scratch folder of an earlier save of the bundle whose program has ended.
struct Leftover {
    QByteArray path;
    QByteArray base; // the scratch path, without ".old"
    bool old;
};

// The leftovers of dead saves of the bundle name in the folder; none while this program is
// saving it. One of this program's own counts too: no save of this bundle is under way.
std::vector<Leftover> deadLeftovers(const QString &folder, const QByteArray &name)
{
    {
        const QMutexLocker locker(&savingLock);
        if (saving.contains(QDir(folder).filePath(QFile::decodeName(name))))
            return {};
    }
    const qint64 own = QCoreApplication::applicationPid();
    std::vector<Leftover> found;
    for (const QByteArray &entry : nativename::list(folder)) {
        const std::optional<ScratchName> scratch = parseScratchName(entry);
        if (!scratch || scratch->bundle != name || (scratch->pid != own && processRuns(scratch->pid)))
            continue;
        // The old contents of an earlier save of ours, still being removed on their own thread.
        const QByteArray path = nativename::join(folder, entry);
        if (scratch->pid == own && filetree::beingRemoved(QFile::decodeName(path)))
            continue;
        found.push_back({path, scratch->old ? path.chopped(4) : path, scratch->old});
    }
    return found;
}

filetree::Kind kindAt(const QByteArray &path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return filetree::Kind::Missing;
    return S_ISDIR(st.st_mode) ? filetree::Kind::Folder : S_ISREG(st.st_mode) ? filetree::Kind::File : filetree::Kind::Other;
}

// When the folder's data was last written, in nanoseconds; the folder's own time when it
// holds none.
qint64 writtenAt(const QByteArray &folder)
{
    struct stat st {};
    if (::stat(QByteArray(folder + '/' + kDataForkName).constData(), &st) != 0 && ::stat(folder.constData(), &st) != 0)
        return 0;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Removes the dead saves' leftovers of the bundle name in the folder; the bundle exists.
int removeLeftovers(const QString &folder, const QByteArray &name)
{
    int removed = 0;
    for (const Leftover &leftover : deadLeftovers(folder, name)) {
        if (filetree::removeTreeAt(AT_FDCWD, leftover.path))
            ++removed;
    }
    return removed;
}

// Puts the newest complete folder that a dead save of the missing bundle name left back at
// the name.
std::optional<RestoredSave> restoreIn(const QString &folder, const QByteArray &name)
{
    const QByteArray target = nativename::join(folder, name);
    if (kindAt(target) != filetree::Kind::Missing)
        return std::nullopt;
    const std::vector<Leftover> dead = deadLeftovers(folder, name);
    // The old contents step aside only once the new ones are complete on the disk: a scratch
    // folder is known whole when its ".old" lies beside it; one without may have been cut
    // short while it was written.
    QSet<QByteArray> steppedAside;
    for (const Leftover &leftover : dead) {
        if (leftover.old)
            steppedAside.insert(leftover.base);
    }
    const Leftover *newest = nullptr;
    qint64 newestTime = 0;
    for (const Leftover &leftover : dead) {
        if (!steppedAside.contains(leftover.base) || kindAt(leftover.path) != filetree::Kind::Folder)
            continue;
        // On a file system of whole seconds both may carry the same time: the new contents
        // were written last.
        const qint64 time = writtenAt(leftover.path);
        if (!newest || time > newestTime || (time == newestTime && newest->old && !leftover.old)) {
            newest = &leftover;
            newestTime = time;
        }
    }
    if (!newest || ::rename(newest->path.constData(), target.constData()) != 0)
        return std::nullopt;
    // The document is back under its name either way; a folder that can't be flushed now is
    // flushed by the document's next save.
    (void)durable::syncFolder(folder);
    return RestoredSave{QFile::decodeName(newest->path), !newest->old};
}

} // namespace

int gRemoveAbandonedSaves(const QString &bundle)
{
    const QFileInfo target(bundle);
    // Without the bundle a leftover may be the only copy of the document.
    if (filetree::kindOf(target.absoluteFilePath()) == filetree::Kind::Missing)
        return 0;
    return removeLeftovers(target.absolutePath(), QFile::encodeName(target.fileName()));
}

std::optional<RestoredSave> gRestoreInterruptedSave(const QString &bundle)
{
    const QFileInfo target(QFileInfo(bundle).absoluteFilePath());
    if (!target.absoluteDir().exists())
        return std::nullopt;
    return restoreIn(target.absolutePath(), QFile::encodeName(target.fileName()));
}

QStringList gRestoreInterruptedSaves(const QString &folder)
{
    QList<QByteArray> names;
    for (const QByteArray &entry : nativename::list(folder)) {
        const std::optional<ScratchName> scratch = parseScratchName(entry);
        if (scratch && scratch->old && !names.contains(scratch->bundle))
            names.append(scratch->bundle);
    }
    QStringList restored;
    for (const QByteArray &name : names) {
        if (restoreIn(folder, name))
            restored.append(nativename::readable(name));
    }
    return restored;
}

namespace {

// Writes the new contents into the batch's folder: what the old bundle holds beside the
// owned entries (none when old is empty), then what fill writes.
bool fillScratch(durable::FolderBatch &batch, const QString &old, const QStringList &ownedEntries,
                 const BundleFiller &fill, QString *error, QStringList *skipped)
{
    const QString &fresh = batch.folder();
    if (!old.isEmpty()) {
        QFile::setPermissions(fresh, QFileInfo(old).permissions());
        for (const char *name : {extattr::kComment, extattr::kFinderInfo})
            if (const auto value = extattr::read(old, name))
                extattr::write(fresh, name, *value);
        const QDir folder(old);
        const QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            if (ownedEntries.contains(name))
                continue;
            const Result copied = filetree::copyTree(folder.filePath(name), QDir(fresh).filePath(name), skipped, &batch);
            if (!copied) {
                setReason(error, QStringLiteral("書類の中のファイルを写せません: ") + name + u'\n' + copied.message());
                return false;
            }
        }
    }
    const Result filled = fill(fresh, batch);
    if (!filled.ok())
        setReason(error, filled.message());
    return filled.ok();
}

bool replaceBundle(const QString &bundle, const QStringList &ownedEntries, const BundleFiller &fill,
                   QString *error, QStringList *skipped)
{
    const std::optional<QString> real = realBundlePath(bundle);
    if (!real) {
        setReason(error, QFileInfo::exists(bundle)
                             ? QStringLiteral("書類のファイル名に使えない文字が含まれているため、保存できません。名前を変更してから保存してください。")
                             : QStringLiteral("書類へのリンクの先がありません。"));
        return false;
    }
    const QFileInfo target(*real);
    const filetree::Kind kind = filetree::kindOf(*real);
    const bool replacing = kind != filetree::Kind::Missing;
    if (replacing && kind != filetree::Kind::Folder) {
        setReason(error, QStringLiteral("同じ名前のファイルがあります。"));
        return false;
    }
    if (!target.absoluteDir().exists()) {
        setReason(error, QStringLiteral("保存先のフォルダがありません。"));
        return false;
    }
    if (!replacing && gRestoreInterruptedSave(*real)) {
        setReason(error, QStringLiteral("同じ名前の書類が、途中で止まった保存から元に戻されました。この書類で置き換える場合は、もう一度保存してください。"));
        return false;
    }
    gRemoveAbandonedSaves(*real);
    {
        const QMutexLocker locker(&savingLock);
        if (saving.contains(*real)) {
            setReason(error, QStringLiteral("この書類は保存の途中です。"));
            return false;
        }
        saving.insert(*real);
    }
    const auto done = qScopeGuard([&] {
        const QMutexLocker locker(&savingLock);
        saving.remove(*real);
    });

    const QString fresh = scratchName(target);
    if (!QDir().mkdir(fresh)) {
        setReason(error, QStringLiteral("保存先にフォルダを作れません。") + systemReason(errno));
        return false;
    }
    bool ok;
    {
        // The files written into the scratch folder are flushed together when it moves in.
        durable::FolderBatch batch(fresh);
        ok = fillScratch(batch, replacing ? *real : QString(), ownedEntries, fill, error, skipped);
        if (ok) {
            const Result committed = batch.commit(*real, replacing);
            ok = committed.ok();
            if (!ok)
                setReason(error, committed.message());
        }
    }
    // After a swap the old contents lie at the scratch path, to be removed without keeping the
    // user waiting; after a failure the new ones do.
    if (filetree::kindOf(fresh) != filetree::Kind::Missing) {
        if (ok)
            filetree::removeTreeLater(fresh);
        else
            filetree::removeTree(fresh);
    }
    return ok;
}

// The scratch folder's name for the held bundle's current name.
QByteArray heldScratchName(const QByteArray &name)
{
    static std::atomic<int> counter{0};
    return '.' + name + kScratchInfix.toLatin1() + QByteArray::number(QCoreApplication::applicationPid()) + '-'
        + QByteArray::number(++counter);
}

bool replaceHeldBundle(nativename::Held &bundle, const QStringList &ownedEntries, const BundleFiller &fill,
                       QString *error, QStringList *skipped)
{
    // The bundle is saved where it is now, under the name it has now; gone from its folder,
    // it is not put back by a save that cannot tell what took its place.
    const std::optional<QByteArray> name = bundle.name();
    if (!name) {
        setReason(error, QStringLiteral("「") + bundle.readableName()
                             + QStringLiteral("」は、開いた後に移動、削除または置き換えられたため、保存できません。"
                                              "「別名で保存...」で保存してください。"));
        return false;
    }
    if (!QFileInfo(bundle.path()).isDir()) {
        setReason(error, QStringLiteral("同じ名前のファイルがあります。"));
        return false;
    }
    // Dead saves' leftovers, none of them the only copy while the bundle is there.
    removeLeftovers(nativename::handlePath(bundle.folder()), *name);
    const QByteArray scratch = heldScratchName(*name);
    if (::mkdirat(bundle.folder(), scratch.constData(), 0777) != 0) {
        setReason(error, QStringLiteral("保存先にフォルダを作れません。") + systemReason(errno));
        return false;
    }
    // The filler writes into the scratch folder through a handle of it: its name is not text.
    int fresh = ::openat(bundle.folder(), scratch.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    bool ok = fresh >= 0;
    if (!ok)
        setReason(error, QStringLiteral("保存先にフォルダを作れません。") + systemReason(errno));
    if (ok) {
        durable::FolderBatch batch(nativename::handlePath(fresh));
        ok = fillScratch(batch, bundle.path(), ownedEntries, fill, error, skipped);
        if (ok) {
            const Result committed = batch.commitAt(bundle.folder(), scratch, *name, true);
            ok = committed.ok();
            if (!ok)
                setReason(error, committed.message());
        }
    }
    // The held handle now leads to the new bundle, and the old contents at the scratch name
    // are removed; after a failure the new ones are.
    if (ok && bundle.adopt(fresh))
        fresh = -1;
    if (fresh >= 0)
        ::close(fresh);
    filetree::removeTreeAt(bundle.folder(), scratch);
    return ok;
}

} // namespace

Result gReplaceBundle(const QString &bundle, const QStringList &ownedEntries, const BundleFiller &fill,
                      QStringList *skipped)
{
    QString error;
    if (!replaceBundle(bundle, ownedEntries, fill, &error, skipped))
        return Result::failure(error, bundle);
    return Result::success();
}

Result gReplaceBundle(nativename::Held &bundle, const QStringList &ownedEntries, const BundleFiller &fill,
                      QStringList *skipped)
{
    QString error;
    if (!replaceHeldBundle(bundle, ownedEntries, fill, &error, skipped))
        return Result::failure(error, bundle.readableName());
    return Result::success();
}

bool gExtensionHidden(const QString &item)
{
    const auto info = FolderItemEx::gFinderInfo(item);
    return info && gExtensionHiddenIn(*info);
}

bool gExtensionHiddenIn(const QByteArray &finderInfo)
{
    return finderInfo.size() == kFinderInfoSize && (uchar(finderInfo.at(kFinderFlagsLow)) & kHiddenExtensionFlag);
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
