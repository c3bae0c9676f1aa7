#include "document/page/pagebundle.h"

#include "common/bundlefile.h"
#include "common/typecodes.h"
#include "platform/durablefile.h"
#include "platform/durablefolder.h"
#include "platform/extattr.h"
#include "platform/filetree.h"
#include "platform/nativename.h"
#include "platform/savemark.h"
#include "platform/writeleftovers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <atomic>
#include <cstdio>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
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

// The real bundles this program is saving now; their scratch folders are not leftovers.
QMutex savingLock;
QSet<QString> saving;

// The real bundle counted among those being saved while this lives; not taken when another
// save of it is under way.
class SavingBundle
{
public:
    explicit SavingBundle(QString bundle) : m_bundle(std::move(bundle))
    {
        const QMutexLocker locker(&savingLock);
        m_taken = !saving.contains(m_bundle);
        if (m_taken)
            saving.insert(m_bundle);
    }
    ~SavingBundle()
    {
        if (!m_taken)
            return;
        const QMutexLocker locker(&savingLock);
        saving.remove(m_bundle);
    }
    SavingBundle(const SavingBundle &) = delete;
    SavingBundle &operator=(const SavingBundle &) = delete;
    bool taken() const { return m_taken; }

private:
    QString m_bundle;
    bool m_taken = false;
};

const QString kSaveUnderWay = QStringLiteral("この書類は保存の途中です。");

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

// What an entry beside a bundle is to the saves of it.
enum class Part {
    New,  // the scratch folder: a save's new contents (or, after a swap, the old ones)
    Old,  // the contents before that save, moved aside once the new ones were complete
    Gone, // the contents of a save already put back, being removed
    Mark, // the save's mark (savemark.h)
};

// An entry of an earlier save of a bundle, by the bytes of its name.
struct ScratchName {
    QByteArray bundle; // the bundle's name
    qint64 pid;
    Part part;
    QByteArray base; // the entry's name without its part's suffix
};

// ".<bundle>.saving-<pid>-<n>[.old|.gone|.lock]"; a name of any bytes comes through Latin-1
// unchanged.
std::optional<ScratchName> parseScratchName(const QByteArray &entry)
{
    static const QRegularExpression pattern(u"^\\.(.+)\\.saving-(\\d+)-\\d+(\\.old|\\.gone|\\.lock)?$"_s);
    const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(entry));
    if (!m.hasMatch())
        return std::nullopt;
    const QString suffix = m.captured(3);
    const Part part = suffix == ".old"_L1 ? Part::Old : suffix == ".gone"_L1 ? Part::Gone : suffix == ".lock"_L1 ? Part::Mark : Part::New;
    return ScratchName{m.captured(1).toLatin1(), m.captured(2).toLongLong(), part, entry.chopped(suffix.size())};
}

QByteArray markName(const QByteArray &base)
{
    return base + ".lock";
}

// An entry of an earlier save of the bundle, with what is known of that save.
struct Leftover {
    QByteArray path;
    QByteArray base; // the scratch path, without a suffix
    Part part;
    savemark::State state;
    std::optional<quint64> sequence; // the save's place in the order of saves, from its mark
};

// The entries that earlier saves of the bundle name left in the folder, in the states
// accepted; none while this program is saving it. One of this program's own counts too: no
// save of this bundle is under way.
std::vector<Leftover> leftoversOf(const QString &folder, const QByteArray &name, bool evenInDoubt)
{
    {
        const QMutexLocker locker(&savingLock);
        if (saving.contains(QDir(folder).filePath(QFile::decodeName(name))))
            return {};
    }
    std::vector<Leftover> found;
    QHash<QByteArray, std::pair<savemark::State, std::optional<quint64>>> saves; // by base
    for (const QByteArray &entry : nativename::list(folder)) {
        const std::optional<ScratchName> scratch = parseScratchName(entry);
        if (!scratch || scratch->bundle != name)
            continue;
        const QByteArray path = nativename::join(folder, entry);
        const QByteArray base = nativename::join(folder, scratch->base);
        auto save = saves.find(base);
        if (save == saves.end()) {
            // The old contents of an earlier save of ours, still being removed on their own thread.
            const bool ownRunning = filetree::beingRemoved(QFile::decodeName(base));
            const savemark::State state = savemark::stateOf(AT_FDCWD, markName(base), scratch->pid, ownRunning);
            std::optional<quint64> sequence;
            if (const std::optional<savemark::Mark> mark = savemark::read(AT_FDCWD, markName(base)))
                sequence = mark->sequence;
            save = saves.insert(base, {state, sequence});
        }
        const savemark::State state = save->first;
        if (state == savemark::State::Ended || (evenInDoubt && state == savemark::State::InDoubt))
            found.push_back({path, base, scratch->part, state, save->second});
    }
    return found;
}

// The greatest sequence of the saves of the bundle name whose marks lie in the folder.
quint64 latestSequence(const QString &folder, const QByteArray &name)
{
    quint64 latest = 0;
    for (const QByteArray &entry : nativename::list(folder)) {
        const std::optional<ScratchName> scratch = parseScratchName(entry);
        if (scratch && scratch->bundle == name && scratch->part == Part::Mark) {
            if (const auto mark = savemark::read(AT_FDCWD, nativename::join(folder, entry)))
                latest = std::max(latest, mark->sequence);
        }
    }
    return latest;
}

filetree::Kind kindAt(const QByteArray &path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return filetree::Kind::Missing;
    return S_ISDIR(st.st_mode) ? filetree::Kind::Folder : S_ISREG(st.st_mode) ? filetree::Kind::File : filetree::Kind::Other;
}

// When the folder's data was last written, in nanoseconds; the folder's own time when it
// holds none, and the earliest time for a data file that is no plain file (a save never
// writes a link there). For saves of older programs, which left no mark.
qint64 writtenAt(const QByteArray &folder)
{
    struct stat st {};
    if (::fstatat(AT_FDCWD, QByteArray(folder + '/' + kDataForkName).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode))
            return 0;
    } else if (::fstatat(AT_FDCWD, folder.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return 0;
    }
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Whether the contents a is newer than b: by the order of their saves where both marked it,
// else by when they were written; within one save the new contents were written last.
bool newerThan(const Leftover &a, const Leftover &b)
{
    if (a.base == b.base)
        return a.part == Part::New && b.part == Part::Old;
    if (a.sequence && b.sequence)
        return *a.sequence > *b.sequence;
    const qint64 timeA = writtenAt(a.path);
    const qint64 timeB = writtenAt(b.path);
    if (timeA != timeB)
        return timeA > timeB;
    return a.part == Part::New && b.part == Part::Old;
}

// Removes the leftovers: first the old contents lose their names, so that what a removal cut
// short leaves can never be put back, then the trees and last the marks.
int discard(const QString &folder, const std::vector<Leftover> &leftovers)
{
    std::vector<QByteArray> trees;
    QSet<QByteArray> bases;
    bool renamed = false;
    for (const Leftover &leftover : leftovers) {
        bases.insert(leftover.base);
        if (leftover.part == Part::Mark)
            continue;
        if (leftover.part == Part::Old) {
            const QByteArray gone = leftover.base + ".gone";
            if (kindAt(gone) == filetree::Kind::Missing && ::rename(leftover.path.constData(), gone.constData()) == 0) {
                renamed = true;
                trees.push_back(gone);
                continue;
            }
        }
        trees.push_back(leftover.path);
    }
    if (renamed)
        (void)durable::syncFolder(folder);
    int removed = 0;
    for (const QByteArray &tree : trees) {
        if (filetree::removeTreeAt(AT_FDCWD, tree))
            ++removed;
    }
    for (const QByteArray &base : bases)
        ::unlink(markName(base).constData());
    return removed;
}

// Removes the ended saves' leftovers of the bundle name in the folder; the bundle exists.
int removeLeftovers(const QString &folder, const QByteArray &name)
{
    return discard(folder, leftoversOf(folder, name, false));
}

// The complete folders that saves of the bundle name left, newest first: a scratch folder is
// known whole when its ".old" lies beside it (the old contents step aside only once the new
// ones are on the disk); one without may have been cut short while it was written.
std::vector<const Leftover *> completeFolders(const std::vector<Leftover> &leftovers)
{
    QSet<QByteArray> steppedAside;
    for (const Leftover &leftover : leftovers) {
        if (leftover.part == Part::Old)
            steppedAside.insert(leftover.base);
    }
    std::vector<const Leftover *> complete;
    for (const Leftover &leftover : leftovers) {
        if ((leftover.part == Part::New || leftover.part == Part::Old) && steppedAside.contains(leftover.base)
            && kindAt(leftover.path) == filetree::Kind::Folder)
            complete.push_back(&leftover);
    }
    std::stable_sort(complete.begin(), complete.end(), [](const Leftover *a, const Leftover *b) { return newerThan(*a, *b); });
    return complete;
}

// Puts the newest complete folder that an ended save (or, evenInDoubt, one that cannot be
// told ended) of the missing bundle name left back at the name, and once it is there on the
// disk, removes the rest of those saves' leftovers: nothing is left to be put back again.
std::optional<RestoredSave> restoreIn(const QString &folder, const QByteArray &name, bool evenInDoubt)
{
    const QByteArray target = nativename::join(folder, name);
    if (kindAt(target) != filetree::Kind::Missing)
        return std::nullopt;
    std::vector<Leftover> leftovers = leftoversOf(folder, name, evenInDoubt);
    const std::vector<const Leftover *> complete = completeFolders(leftovers);
    if (complete.empty() || ::rename(complete.front()->path.constData(), target.constData()) != 0)
        return std::nullopt;
    const RestoredSave restored{QFile::decodeName(complete.front()->path), complete.front()->part == Part::New};
    // The document is back under its name either way; a folder that can't be flushed now is
    // flushed by the document's next save, and the leftovers wait for it.
    if (durable::syncFolder(folder)) {
        const QByteArray taken = complete.front()->path;
        std::erase_if(leftovers, [&](const Leftover &l) { return l.path == taken; });
        discard(folder, leftovers);
    }
    return restored;
}

// Whether the missing bundle name has a complete folder that only a save not told ended left.
bool inDoubtIn(const QString &folder, const QByteArray &name)
{
    if (kindAt(nativename::join(folder, name)) != filetree::Kind::Missing)
        return false;
    const std::vector<Leftover> leftovers = leftoversOf(folder, name, true);
    return !completeFolders(leftovers).empty();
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

namespace {

// The bundle's folder and its name in bytes; none when the folder is missing.
std::optional<std::pair<QString, QByteArray>> placeOf(const QString &bundle)
{
    const QFileInfo target(QFileInfo(bundle).absoluteFilePath());
    if (!target.absoluteDir().exists())
        return std::nullopt;
    return std::pair{target.absolutePath(), QFile::encodeName(target.fileName())};
}

// The names of the bundles that saves left old contents of in the folder.
QList<QByteArray> steppedAsideNames(const QString &folder)
{
    QList<QByteArray> names;
    for (const QByteArray &entry : nativename::list(folder)) {
        const std::optional<ScratchName> scratch = parseScratchName(entry);
        if (scratch && scratch->part == Part::Old && !names.contains(scratch->bundle))
            names.append(scratch->bundle);
    }
    return names;
}

} // namespace

std::optional<RestoredSave> gRestoreInterruptedSave(const QString &bundle, bool evenInDoubt)
{
    const auto place = placeOf(bundle);
    return place ? restoreIn(place->first, place->second, evenInDoubt) : std::nullopt;
}

bool gInterruptedSaveInDoubt(const QString &bundle)
{
    const auto place = placeOf(bundle);
    return place && inDoubtIn(place->first, place->second);
}

QStringList gRestoreInterruptedSaves(const QString &folder, bool evenInDoubt)
{
    QStringList restored;
    for (const QByteArray &name : steppedAsideNames(folder)) {
        if (restoreIn(folder, name, evenInDoubt))
            restored.append(nativename::readable(name));
    }
    return restored;
}

QStringList gInterruptedSavesInDoubt(const QString &folder)
{
    QStringList names;
    for (const QByteArray &name : steppedAsideNames(folder)) {
        if (inDoubtIn(folder, name))
            names.append(nativename::readable(name));
    }
    return names;
}

namespace {

// Writes the new contents into the batch's folder: what the old bundle holds beside the
// owned entries (none when old is empty), then what fill writes.
bool fillScratch(durable::FolderBatch &batch, const QString &old, const QStringList &ownedEntries,
                 const BundleFiller &fill, QString *error, QStringList *skipped)
{
    const QString &fresh = batch.folder();
    if (!old.isEmpty()) {
        // What a save replacing one file in place left when it was cut short is no content.
        durable::removeWriteLeftovers(old);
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
    const SavingBundle marked(*real);
    if (!marked.taken()) {
        setReason(error, kSaveUnderWay);
        return false;
    }

    const QString fresh = scratchName(target);
    // Held from before the scratch folder is made until its leftovers are gone: a save under
    // way is told from one cut short by its lock, not by its process number.
    const savemark::Held mark(AT_FDCWD, QFile::encodeName(fresh) + ".lock",
                              latestSequence(target.absolutePath(), QFile::encodeName(target.fileName())));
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

// Whether everything under the folder but the owned entries is what a whole replacement
// carries over: folders, plain files and links, none of them skipped.
bool carriedWhole(const QByteArray &folder, const QStringList &ownedEntries = {})
{
    for (const QByteArray &entry : nativename::list(QFile::decodeName(folder))) {
        if (ownedEntries.contains(QFile::decodeName(entry)))
            continue;
        const QByteArray path = nativename::join(QFile::decodeName(folder), entry);
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0)
            return false;
        if (S_ISDIR(st.st_mode) ? !carriedWhole(path) : !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            return false;
    }
    return true;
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
    const savemark::Held mark(bundle.folder(), scratch + ".lock",
                              latestSequence(nativename::handlePath(bundle.folder()), *name));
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

std::optional<QString> gBundleFolder(const QString &bundle)
{
    std::optional<QString> real = realBundlePath(bundle);
    if (!real || filetree::kindOf(*real) != filetree::Kind::Folder)
        return std::nullopt;
    return real;
}

std::optional<QString> gReadyInBundle(const QString &bundle, const QStringList &ownedEntries)
{
    const std::optional<QString> real = gBundleFolder(bundle);
    if (!real || !carriedWhole(QFile::encodeName(*real), ownedEntries))
        return std::nullopt;
    gRemoveAbandonedSaves(*real);
    durable::removeWriteLeftovers(*real);
    return real;
}

Result gReplaceInBundle(const QString &bundle, const QString &folder, const BundleFileWriter &write)
{
    const SavingBundle marked(folder);
    if (!marked.taken())
        return Result::failure(kSaveUnderWay, bundle);
    return write(folder);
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
