#pragma once
// File names the system's encoding cannot say. A name on the disk is a string of bytes; the
// program's paths are text, and bytes that are not UTF-8 do not survive the way into text and
// back, so such a file cannot be reached by its decoded name (and Qt's folder listing leaves
// it out). These helpers list a folder by the bytes of its names and give such a file a
// stand-in path that leads to it, for the readers that take a text path.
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

// A path that leads to the file at nativePath and ends with its decoded name: a link in a
// folder of this process's own (in the user's runtime folder), made once per file and removed
// when the program ends. Empty when no link can be made.
QString standIn(const QByteArray &nativePath);

} // namespace pinloft::nativename
