#pragma once
// Alias data, resources of older files and the removal of the program's own folders: the
// work that older versions left to helper programs, done here in the process.
#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace pinloft {

// The POSIX path that the alias data names; empty for empty data or data that carries no
// path. A record's own POSIX path is preferred; otherwise its colon path is taken (with
// encodingHint "Shift_JIS" a path that is not UTF-8 is read as Shift_JIS) and converted.
QString gAbsPath_ex(const QByteArray &aliasData, const QString &encodingHint);

// Alias data for a stored path (a POSIX path, or a colon path of an older record), which
// gAbsPath_ex reads back; empty for an empty path.
QByteArray gAlsPath_ex(const QString &storedPath);

// The colon path carried inside alias data: the bytes after the first 0x00 0x02 0x00 L with
// L greater than 4 (fewer when the data ends first); empty when there is no such path.
QByteArray gAbsPath_extract(const QByteArray &aliasData);

// The resources of one type (four bytes, such as "PICT") from the file's resource fork,
// keyed by resource number; nothing when the file has no readable resource fork.
std::optional<QMap<qint16, QByteArray>> gGetResourceFork(const QString &file, const QByteArray &type);

// Removes the folder with everything in it, but only a folder of the program's own: below
// the preference folder, or a folder declared with gDeclareOwnFolder (or below it).
// 0 removed; 1 refused or failed (traced); 2 no folder given (empty path).
qint64 gDeleteEntireFolder(const QString &folder);

// Lets gDeleteEntireFolder remove the folder and what lies below it. Refuses (false) a
// missing folder, the root, the home folder and folders above it.
bool gDeclareOwnFolder(const QString &folder);

} // namespace pinloft
