#pragma once
// What link cards show of their targets: the text of a text file, a picture, the address of a
// web or mail location file, the comment of a document or binder folder. Plain functions of
// the target's path, so the document's refresh and the board's link commands share them.
#include "common/picture.h"

#include <QImage>
#include <QString>

#include <functional>

namespace pinloft {

// "textFile", "pictFile", "tbloFile", "child", "binder", "webFile" or "mailFile".
bool gIsLinkKind(const QString &kind);
// Link kinds whose card shows a picture rather than text.
bool gIsPictureLinkKind(const QString &kind);

// The native path of a stored link path (POSIX, or a colon path of an older record); empty
// when the text is no usable path.
QString linkNativePath(const QString &stored);
// The form in which records keep a native path: absolute and clean.
QString linkStoredPath(const QString &native);

// The address of a web or mail location file: its 'TEXT' resource 256 where the resource fork
// survives beside the file, else the "URL" of a ".webloc"-style property list. Line ends are
// LF. Empty when the file holds neither.
QString gLocationText(const QString &file);

// The chooser filter of "探す" for a link kind.
QString linkChooserFilter(const QString &kind);

// Draws a table file of the sibling table program as a picture; installed by the table
// reader. Until then table links show no picture.
using TableFileDrawer = std::function<QImage(const QString &file)>;
void setTableFileDrawer(TableFileDrawer drawer);

// Text or picture of the target as the card of that kind shows it; the target exists.
QString linkTargetText(const QString &kind, const QString &target);
Picture linkTargetPicture(const QString &kind, const QString &target);

} // namespace pinloft
