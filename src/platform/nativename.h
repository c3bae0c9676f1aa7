#pragma once
// File names the system's encoding cannot say. A name on the disk is a string of bytes; the
// program's paths are text, and bytes that are not UTF-8 do not survive the way into text and
// back, so such a file cannot be reached by its decoded name (and Qt's folder listing leaves
// it out). These helpers list a folder by the bytes of its names and lend such a file a text
// path for as long as a reader needs one, without making anything on the disk.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace pinloft::nativename {

// The names of the folder's entries as the bytes the disk holds, without "." and "..".
QList<QByteArray> list(const QString &folder);

// Whether the name comes back as the same bytes from its decoded text.
bool survives(const QByteArray &name);

// The folder's path in bytes joined with a name in bytes.
QByteArray join(const QString &folder, const QByteArray &name);

// A text path that leads to the file or folder at nativePath while the handle lives: the
// process's own handle of it ("/proc/self/fd/N"), which the kernel resolves whatever the
// name's bytes and however long its decoded text. A reader that judges a file by its name
// must be given the decoded name beside it. path() is empty when the item cannot be reached.
class Handle
{
public:
    explicit Handle(const QByteArray &nativePath);
    ~Handle();
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    QString path() const;

private:
    int m_fd = -1;
};

// A document's file or bundle held open for as long as the document is, with the folder it
// was found in: path() reads it however its name is spelt, and stays the same text while the
// item is renamed in its folder or replaced by a save (adopt). Nothing of it means anything to
// another process, so such a path is never stored (isHeldPath).
class Held
{
public:
    explicit Held(const QByteArray &nativePath);
    ~Held();
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;

    bool valid() const { return m_item >= 0 && m_folder >= 0; }
    QString path() const;
    // The folder's handle (O_PATH), for the *at() calls of a save.
    int folder() const { return m_folder; }
    // The item's name in that folder now, renames followed; nothing once it has left the
    // folder or been removed, or once another item took its name.
    std::optional<QByteArray> name() const;
    // The name as shown: readable(name()), or the one it was opened by once it is gone.
    QString readableName() const;
    // Points path() at what the handle fd leads to (the bundle a save put at the item's name)
    // and closes fd. False when it could not: fd stays open and the old item held.
    bool adopt(int fd);

private:
    int m_item = -1;
    int m_folder = -1;
    QByteArray m_openedName;
};

// The text path of a handle of the process's own.
QString handlePath(int fd);
// Whether the path leads through a handle of the process's own (Handle, Held).
bool isHeldPath(const QString &path);
// The folder a file or folder lies in, also for a path through a handle: empty when the
// folder's own path is not UTF-8.
QString folderOf(const QString &path);

// A name of at most maxBytes bytes of UTF-8 for the name's bytes: its decoded text, cut in
// its body so that the extension stays.
QString readable(const QByteArray &name, qsizetype maxBytes = 255);

} // namespace pinloft::nativename
