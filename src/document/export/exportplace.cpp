#include "document/export/exportplace.h"

#include "platform/disklog.h"
#include "platform/durablefile.h"
#include "platform/filetree.h"
#include "platform/ownfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace pinloft {

namespace {

// The folder in an export's scratch folder that keeps the files the export replaced.
const QString kReplaced = QStringLiteral(".replaced");

enum class Move {
    Whole,    // the target lacks the folder: one rename
    Exchange, // the new folder, holding the old one's other files too, changes places with it
    ByEntry,  // the new files move one by one into the old folder
};

struct FolderPlan {
    QString relative;
    Move move = Move::ByEntry;
};

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

enum class Kind { File, Folder, Other };

// An open folder, closed when it goes out of scope.
class OpenFolder
{
public:
    OpenFolder(int at, const char *name)
    {
        const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        m_dir = fd < 0 ? nullptr : ::fdopendir(fd);
        if (!m_dir && fd >= 0)
            ::close(fd);
    }
    explicit OpenFolder(const QString &path) : OpenFolder(AT_FDCWD, encoded(path).constData()) {}
    ~OpenFolder()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;

    bool isOpen() const { return m_dir; }
    int fd() const { return ::dirfd(m_dir); }
    // The names it holds, with what each is (plain file, folder, other), from one read.
    std::unordered_map<std::string, Kind> entries()
    {
        std::unordered_map<std::string, Kind> found;
        while (const dirent *entry = ::readdir(m_dir)) {
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            unsigned char type = entry->d_type;
            struct stat st {};
            if (type == DT_UNKNOWN && ::fstatat(fd(), name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
            found.emplace(name, type == DT_REG ? Kind::File : type == DT_DIR ? Kind::Folder : Kind::Other);
        }
        return found;
    }

private:
    DIR *m_dir = nullptr;
};

bool statAt(int at, const char *name, struct stat &st)
{
    return ::fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Links into the new folder every plain file of the old one that the export does not write,
// through folders both hold, so that the new folder can take the old one's place. False when
// the old one holds what a link cannot carry (a link, a FIFO, a folder the export lacks, a
// file where the export has a folder), belongs to another owner or group, or has extended
// attributes (access lists), which the new folder would not have; made holds the links made.
bool carry(int oldAt, const char *oldName, int newAt, const char *newName, std::vector<QByteArray> &made,
           const QString &newPath)
{
    struct stat o {}, n {};
    if (!statAt(oldAt, oldName, o) || !statAt(newAt, newName, n) || !S_ISDIR(o.st_mode) || !S_ISDIR(n.st_mode))
        return false;
    if (o.st_uid != ::geteuid() || o.st_gid != n.st_gid)
        return false;
    OpenFolder oldFolder(oldAt, oldName);
    OpenFolder newFolder(newAt, newName);
    if (!oldFolder.isOpen() || !newFolder.isOpen())
        return false;
    const ssize_t attributes = ::flistxattr(oldFolder.fd(), nullptr, 0);
    if (attributes > 0 || (attributes < 0 && errno != ENOTSUP))
        return false;
    const std::unordered_map<std::string, Kind> fresh = newFolder.entries();
    for (const auto &[name, kind] : oldFolder.entries()) {
        const auto same = fresh.find(name);
        if (same != fresh.end()) {
            if (kind == Kind::File && same->second == Kind::File)
                continue; // the new file replaces it
            const QString sub = newPath + u'/' + QFile::decodeName(name.c_str());
            if (kind == Kind::Folder && same->second == Kind::Folder
                && carry(oldFolder.fd(), name.c_str(), newFolder.fd(), name.c_str(), made, sub))
                continue;
            return false;
        }
        if (kind != Kind::File || ::linkat(oldFolder.fd(), name.c_str(), newFolder.fd(), name.c_str(), 0) != 0)
            return false;
        made.push_back(encoded(newPath) + '/' + QByteArray::fromStdString(name));
    }
    // The folder keeps the permissions the user gave the old one.
    ::fchmod(newFolder.fd(), o.st_mode & 07777);
    return true;
}

} // namespace

struct ExportPlacement::State {
    QDir scratch;
    QDir target;
    QString pageName;
    std::vector<FolderPlan> plans; // parents before their sub-folders
    QStringList touched;           // the folders whose entries changed, to be flushed
    QByteArray replaced;           // the folder keeping replaced files, once made
    int kept = 0;

    QString from(const QString &relative) const { return scratch.filePath(relative); }
    QString to(const QString &relative) const { return QDir::cleanPath(target.filePath(relative)); }

    void touch(const QString &folder)
    {
        if (!touched.contains(folder))
            touched << folder;
    }

    void plan(const QString &relative)
    {
        struct stat st {};
        if (::lstat(encoded(to(relative)).constData(), &st) != 0) {
            if (errno == ENOENT) {
                plans.push_back({relative, Move::Whole});
                return;
            }
        } else if (S_ISDIR(st.st_mode)) {
            std::vector<QByteArray> made;
            if (carry(AT_FDCWD, encoded(to(relative)).constData(), AT_FDCWD, encoded(from(relative)).constData(), made,
                      from(relative))) {
                plans.push_back({relative, Move::Exchange});
                return;
            }
            for (const QByteArray &link : made)
                ::unlink(link.constData());
        } else {
            // Not a folder: refused when it is due, nothing beneath it is looked at.
            plans.push_back({relative, Move::ByEntry});
            return;
        }
        plans.push_back({relative, Move::ByEntry});
        for (const QString &sub : QDir(from(relative)).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            plan(relative + u'/' + sub);
    }

    // Moves one file; a file it replaces keeps a name in the scratch folder, so the rename only
    // drops a name and freeing the old file's blocks waits for the scratch folder's removal.
    bool moveFile(const QString &relative)
    {
        const QByteArray target = encoded(to(relative));
        if (replaced.isEmpty()) {
            const QByteArray folder = encoded(scratch.filePath(kReplaced));
            if (::mkdir(folder.constData(), 0700) == 0)
                replaced = folder;
        }
        if (!replaced.isEmpty())
            ::link(target.constData(), QByteArray(replaced + '/' + QByteArray::number(++kept)).constData());
        if (::rename(encoded(from(relative)).constData(), target.constData()) != 0)
            return false;
        durable::noteStep(durable::DiskStep::Rename, to(relative));
        return true;
    }

    // The folder's files one by one into the target's folder, made when missing and refused
    // when it is not a real folder; its sub-folders too when deep.
    std::optional<HtmlCaution> moveEntries(const QString &relative, bool deep)
    {
        if (const Result made = makeOwnFolder(target.path(), relative); !made)
            return cautionFolder(made.message());
        const QDir folder(from(relative));
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (!moveFile(relative + u'/' + name))
                return cautionOutputFile();
        }
        touch(to(relative));
        if (!deep)
            return std::nullopt;
        for (const QString &sub : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (std::optional<HtmlCaution> refused = moveEntries(relative + u'/' + sub, true))
                return refused;
        }
        return std::nullopt;
    }

    // What appeared in the old folder after its contents were carried goes back beside the
    // new files, so nothing of the user's leaves with the old folder.
    void returnStrays(const QString &oldPath, const QString &newPath)
    {
        OpenFolder old(oldPath);
        OpenFolder fresh(newPath);
        if (!old.isOpen() || !fresh.isOpen())
            return;
        const std::unordered_map<std::string, Kind> now = fresh.entries();
        for (const auto &[name, kind] : old.entries()) {
            const auto same = now.find(name);
            if (same == now.end()) {
                if (::renameat2(old.fd(), name.c_str(), fresh.fd(), name.c_str(), RENAME_NOREPLACE) == 0)
                    touch(newPath);
            } else if (kind == Kind::Folder && same->second == Kind::Folder) {
                const QString sub = QFile::decodeName(name.c_str());
                returnStrays(oldPath + u'/' + sub, newPath + u'/' + sub);
            }
        }
    }

    std::optional<HtmlCaution> moveFolder(const FolderPlan &plan)
    {
        const QString relative = plan.relative;
        const QByteArray source = encoded(from(relative));
        const QByteArray destination = encoded(to(relative));
        if (plan.move == Move::ByEntry)
            return moveEntries(relative, false);
        const unsigned how = plan.move == Move::Whole ? RENAME_NOREPLACE : RENAME_EXCHANGE;
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, destination.constData(), how) != 0) {
            // Made or removed meanwhile, or a file system without these renames: one by one.
            if (errno == EEXIST || errno == ENOENT || errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
                return moveEntries(relative, true);
            return cautionOutputFile();
        }
        durable::noteStep(durable::DiskStep::Rename, to(relative));
        // The moved folder's own ".." changed as well as its parent's entries.
        touch(to(relative));
        touch(QFileInfo(to(relative)).path());
        if (plan.move == Move::Exchange)
            returnStrays(from(relative), to(relative));
        return std::nullopt;
    }
};

ExportScratch::ExportScratch(const QString &templatePath) : m_dir(templatePath)
{
    m_dir.setAutoRemove(false);
}

ExportScratch::~ExportScratch()
{
    if (!m_dir.isValid())
        return;
    // After the move only emptied folders and the replaced files and folders are left, and
    // removing a folder can wait on the disk as long as a file (a file system that trims freed
    // blocks at once): that goes on a thread. A failed export's scratch goes now, so it leaves nothing
    // behind.
    const QDir replaced(QDir(m_dir.path()).filePath(kReplaced));
    if (m_moved || (replaced.exists() && !replaced.isEmpty(QDir::Files | QDir::Hidden)))
        filetree::removeTreeLater(m_dir.path());
    else
        filetree::removeTree(m_dir.path());
}

ExportPlacement::ExportPlacement(const QDir &scratch, const QDir &target, const QString &pageName) : d(new State)
{
    d->scratch = scratch;
    d->target = target;
    d->pageName = pageName;
}

ExportPlacement::~ExportPlacement() = default;

void ExportPlacement::prepare()
{
    d->plans.clear();
    for (const QString &folder : d->scratch.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (folder != kReplaced)
            d->plan(folder);
    }
}

std::optional<HtmlCaution> ExportPlacement::commit()
{
    d->touched.clear();
    d->touch(QDir::cleanPath(d->target.path()));
    // The folders the files go into one by one are made (or found real) first, so a refused
    // one leaves nothing moved.
    for (const FolderPlan &plan : d->plans) {
        if (plan.move != Move::ByEntry)
            continue;
        if (const Result made = makeOwnFolder(d->target.path(), plan.relative); !made)
            return cautionFolder(made.message());
    }
    // The pictures and the text page move first, the page itself last, so a page is never
    // there before its parts.
    for (const FolderPlan &plan : d->plans) {
        if (std::optional<HtmlCaution> refused = d->moveFolder(plan))
            return refused;
    }
    QStringList files = d->scratch.entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (files.removeAll(d->pageName) > 0)
        files << d->pageName;
    for (const QString &name : std::as_const(files)) {
        if (!d->moveFile(name))
            return cautionOutputFile();
    }
    // The names in every folder moved into reach the disk together, after the last move.
    if (!durable::syncFolders(d->touched).ok())
        return cautionOutputFile();
    return std::nullopt;
}

} // namespace pinloft
