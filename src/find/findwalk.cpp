/*
 * Reads folders through the POSIX directory calls and hands each accepted path to the caller's
 * callback. FindFiles2 resolves the root, records its identity and starts a Walker, whose walk
 * recurses with one set of device and inode pairs shared by all levels. A false from walk means
 * cancellation and unwinds the whole recursion; a folder that cannot be opened just gives no
 * entries.
 */
#include "find/findwalk.h"

#include "common/filekinds.h"
#include "common/filenames.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace pinloft {

namespace {

using FileId = std::pair<dev_t, ino_t>;

struct Entry {
    QString name;
    bool directory = false;
    FileId id;
};

// The entries of a folder without following links; symbolic links are left out.
QList<Entry> listFolder(const QString &folder, bool &readable)
{
    QList<Entry> entries;
    const QByteArray native = QFile::encodeName(folder);
    DIR *dir = ::opendir(native.constData());
    readable = dir != nullptr;
    if (!dir)
        return entries;
    const int fd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        const char *name = e->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
            continue;
        struct stat st;
        // Names are resolved against the open folder. Without following, a link is described as
        // itself, so S_ISLNK can sort it out; an entry removed since readdir fails here and is
        // skipped.
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode))
            continue;
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode))
            continue; // devices, sockets, pipes
        entries.append(Entry{QFile::decodeName(name), S_ISDIR(st.st_mode), {st.st_dev, st.st_ino}});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        // Names that differ only in case compare equal above; the exact comparison then fixes
        // their order, "Readme" before "readme".
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return entries;
}

class Walker
{
public:
    Walker(const std::function<void(const QString &)> &document, const std::atomic<bool> &cancel)
        : m_document(document), m_cancel(cancel)
    {
    }

    bool walk(const QString &folder)
    {
        bool readable = false;
        const QList<Entry> entries = listFolder(folder, readable);
        for (const Entry &e : entries) {
            // Relaxed is enough: the flag is only polled and guards no other data. A callback
            // already running finishes first.
            if (m_cancel.load(std::memory_order_relaxed))
                return false;
            // Recorded before the entry is judged, so a second name for the same inode is skipped
            // whatever its extension.
            if (!m_seen.insert(e.id).second)
                continue;
            // Only the file system root "/" already ends in a slash.
            const QString path = folder.endsWith(u'/') ? QString(folder + e.name) : QString(folder + u'/' + e.name);
            // A bundle folder falls through to the document test instead of being entered.
            if (e.directory && !gEvaluateBundle(path)) {
                if (!walk(path))
                    return false;
                continue;
            }
            if (gFindIsDocument(path))
                m_document(path);
        }
        return true;
    }

    void markSeen(const QString &folder)
    {
        struct stat st;
        // The root is no entry of a listing, so it must be recorded here to be recognised if it
        // turns up again below itself.
        if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
            m_seen.insert({st.st_dev, st.st_ino});
    }

private:
    const std::function<void(const QString &)> &m_document;
    const std::atomic<bool> &m_cancel;
    std::set<FileId> m_seen;
};

} // namespace

bool gFindIsDocument(const QString &path)
{
    // A package's name decides before its codes, which cost a read of the file's attributes.
    const QString extension = gExtractExtention(path);
    if (gFileTypeCode(extension, QString()) > 0 || gGetFileType(path) > 0)
        return true;
    // The isFile test keeps out a folder that merely bears the extension.
    return gSameText(extension, QStringLiteral("pnl")) && QFileInfo(path).isFile();
}

FindWalkResult FindFiles2(const QString &folder, const std::function<void(const QString &)> &document,
                          const std::atomic<bool> &cancel)
{
    // The folder itself may be reached through a link: that is where the user keeps it.
    const QString root = QFileInfo(folder).canonicalFilePath();
    // The canonical path is empty when the folder does not exist.
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return FindWalkResult::NoFolder;
    Walker walker(document, cancel);
    walker.markSeen(root);
    return walker.walk(root) ? FindWalkResult::Done : FindWalkResult::Cancelled;
}

} // namespace pinloft
