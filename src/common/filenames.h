#pragma once
// Taking file names apart. A file is named by its path; an extension is always handled without
// its leading "." and in the letter case of the name.
#include <QString>

#include <optional>

namespace pinloft {

// The one equality of names, extensions, codes and file-type names: letter case is ignored,
// as the classic Mac file system and its programs ignored it (Board.PNLDS is a document).
bool gSameText(const QString &a, const QString &b);

// Whether two paths name one file or folder, links resolved; paths of files that do not exist
// compare as cleaned absolute paths.
bool gSameFile(const QString &a, const QString &b);

// The last component of a path ("/a/Plan.pnlds/" gives "Plan.pnlds").
QString gFileNameOf(const QString &path);

// Splits at the last ".". A last field that is empty or made only of digits is no extension,
// so "Draft.2" and "Plan." keep their whole name as body.
void gExtractBodyAndExtn(const QString &name, QString &body, QString &extension);
// The text after the last ".", digits or not; empty when the name has no ".".
QString gExtractExtn(const QString &name);

// The extension of the path's last component.
QString gExtractExtention(const QString &item);
// fallback when there is no item, else gExtractExtention(*item).
QString gExtractExtentionAlt(const std::optional<QString> &item, const QString &fallback);

// The part of path below the folder base ("/u/Docs", "/u/Docs/Sub/b" gives "Sub/b"); empty
// when path does not lie inside base. flag is unused.
QString gExtractPath(const QString &base, const QString &path, bool flag = false);

// Whether files written after a save dialog show their extension. Extensions are never hidden
// here, so always true.
bool gExtensionVisible();

// When gPref(86) is on and the name has no extension, renames the file to name + "." +
// extension and points item at the new name. An existing file of that name is never replaced:
// the file then keeps its name.
void gFileAddExtF(QString &item, const QString &extension);

} // namespace pinloft
