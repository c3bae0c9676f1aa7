#pragma once
// File names the system's encoding cannot say. A name on the disk is a string of bytes; the
// program's paths are text, and bytes that are not UTF-8 do not survive the way into text and
// back, so such a file cannot be reached by its decoded name (and Qt's folder listing leaves
// it out). These helpers list a folder by the bytes of its names and lend such a file a text
// path for as long as a reader needs one, without making anything on the disk.
#include <QByteArray>
#include <QList>
#include <QString>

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

// A name of at most maxBytes bytes of UTF-8 for the name's bytes: its decoded text, cut in
// its body so that the extension stays.
QString readable(const QByteArray &name, qsizetype maxBytes = 255);

} // namespace pinloft::nativename
