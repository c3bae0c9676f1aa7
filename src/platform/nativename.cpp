/*
 * Works with files by the raw bytes of their names and turns descriptors into text paths. Handle
 * and Held own O_PATH descriptors, which locate an item without opening its contents; handlePath
 * spells such a descriptor as text, and linkTarget goes the other way by reading the kernel's
 * link. Held keeps a second descriptor for the folder, so that name() can check the link's answer
 * against the folder's own entry.
 */
#include "platform/nativename.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinloft::nativename {

QList<QByteArray> list(const QString &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    // A folder that cannot be opened gives the same empty list as one without entries.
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
    // With UTF-8 names, a lone byte 0xFF decodes to U+FFFD, which encodes as the three bytes EF BF
    // BD, so the comparison fails.
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

QByteArray join(const QString &folder, const QByteArray &name)
{
    return QFile::encodeName(folder) + '/' + name;
}

// Without O_NOFOLLOW a link at nativePath is followed to its target, unlike in Held.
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
    return m_fd < 0 ? QString() : handlePath(m_fd);
}

namespace {

const QString kHandleFolder = QStringLiteral("/proc/self/fd/");

// Where the handle leads now, as the kernel spells it; empty when it cannot say.
QByteArray linkTarget(int fd)
{
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(QFile::encodeName(handlePath(fd)).constData(), target.data(), size_t(target.size()));
    // readlink cuts a long target silently, so a result that fills all 4096 bytes may be
    // incomplete and counts as a failure.
    if (n <= 0 || n >= target.size())
        return {};
    target.truncate(qsizetype(n));
    return target;
}

bool sameItem(const struct stat &a, const struct stat &b)
{
    // Inode numbers are unique only within one device, so both fields are needed.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

QString handlePath(int fd)
{
    return kHandleFolder + QString::number(fd);
}

bool isHeldPath(const QString &path)
{
    return path.startsWith(kHandleFolder);
}

QString folderOf(const QString &path)
{
    bool handle = false;
    // The number parses only when nothing follows it: "/proc/self/fd/7" gives 7, while
    // "/proc/self/fd/7/a.txt" fails and is handled as ordinary text.
    const int fd = isHeldPath(path) ? path.mid(kHandleFolder.size()).toInt(&handle) : -1;
    if (!handle)
        return QFileInfo(path).absolutePath(); // below a handle the text path is the folder's too
    const QByteArray target = linkTarget(fd);
    const qsizetype slash = target.lastIndexOf('/');
    // A pipe's link reads like "pipe:[123]" and lies in no folder; an unreadable link arrives here
    // empty.
    if (!target.startsWith('/') || slash < 0)
        return {};
    const QByteArray folder = slash == 0 ? QByteArray("/") : target.left(slash);
    return survives(folder) ? QFile::decodeName(folder) : QString();
}

Held::Held(const QByteArray &nativePath)
{
    // "/a/b.txt" splits into "/a" and "b.txt", "/b.txt" into "/" and "b.txt", and a bare "b.txt"
    // is looked up in ".". A trailing slash leaves the name empty, so no item is opened and
    // valid() stays false.
    const qsizetype slash = nativePath.lastIndexOf('/');
    m_openedName = nativePath.mid(slash + 1);
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : nativePath.left(slash);
    m_folder = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0 || m_openedName.isEmpty())
        return;
    // The item itself, never where a link in its place would lead.
    m_item = ::openat(m_folder, m_openedName.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    // O_PATH with O_NOFOLLOW opens a link successfully as the link itself, so it is this type
    // check that turns links away, along with devices, sockets and FIFOs.
    if (m_item >= 0 && (::fstat(m_item, &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)))) {
        ::close(m_item);
        m_item = -1;
    }
}

Held::~Held()
{
    if (m_item >= 0)
        ::close(m_item);
    if (m_folder >= 0)
        ::close(m_folder);
}

QString Held::path() const
{
    return valid() ? handlePath(m_item) : QString();
}

std::optional<QByteArray> Held::name() const
{
    if (!valid())
        return std::nullopt;
    // The kernel's path of the handle ends with its name now; the entry of that name in the
    // folder must be the very item, or it has moved away (or " (deleted)" was added).
    const QByteArray target = linkTarget(m_item);
    // The entry is looked up through m_folder and not by the full path, so renaming the folder
    // itself does not lose the item.
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    struct stat held {};
    struct stat found {};
    if (name.isEmpty() || ::fstat(m_item, &held) != 0
        || ::fstatat(m_folder, name.constData(), &found, AT_SYMLINK_NOFOLLOW) != 0 || !sameItem(held, found))
        return std::nullopt;
    return name;
}

QString Held::readableName() const
{
    return readable(name().value_or(m_openedName));
}

bool Held::adopt(int fd)
{
    // dup3 puts the new item under the old descriptor number in one step, which keeps the text of
    // path() unchanged. The close-on-exec flag is not inherited by a duplicate and has to be given
    // again.
    if (!valid() || fd < 0 || ::dup3(fd, m_item, O_CLOEXEC) < 0)
        return false;
    ::close(fd);
    return true;
}

QString readable(const QByteArray &name, qsizetype maxBytes)
{
    const QString text = QFile::decodeName(name);
    if (text.toUtf8().size() <= maxBytes)
        return text;
    // A leading dot starts no extension, and a tail longer than 16 UTF-16 units, dot included, is
    // treated as part of the body.
    const qsizetype dot = text.lastIndexOf(u'.');
    const QString extension = dot > 0 && text.size() - dot <= 16 ? text.mid(dot) : QString();
    QString body = text.left(text.size() - extension.size());
    // Lengths are measured in UTF-8 but cut in UTF-16, so a surrogate pair goes as a whole. A
    // hundred "あ" with ".txt" take 304 bytes; at the default limit 83 of them stay, 249 + 4 = 253.
    while (!body.isEmpty() && (body + extension).toUtf8().size() > maxBytes)
        body.chop(body.size() >= 2 && body.at(body.size() - 1).isLowSurrogate() ? 2 : 1);
    return body + extension;
}

} // namespace pinloft::nativename
