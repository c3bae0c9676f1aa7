#pragma once
// Comments of files and folders, kept in the extended attribute "user.xdg.comment" as UTF-8,
// and deletion of binder entries to the trash.
#include <QByteArray>
#include <QString>

namespace pinloft {

// The longest comment written, in bytes of UTF-8.
inline constexpr qsizetype kCommentMaxBytes = 200;

// The first maxBytes bytes of UTF-8 text, shortened further so that no character is split.
QByteArray gCutUtf8(const QByteArray &utf8, qsizetype maxBytes);

// Writes the item's comment, cut to kCommentMaxBytes; an empty comment removes it.
// 0 when written, 1 when the file system refused (for instance no extended attributes).
qint64 gSetComment(const QString &item, const QString &comment);

// The item's comment (file, folder or document package alike); empty when it has none or
// it cannot be read.
QString gGetComment(const QString &item);

// Move a document file or a document package (a folder) to the trash; false when the item
// is not of that kind or the move failed.
bool deleteFilePx(const QString &posixPath);
bool deleteFolderPx(const QString &posixPath);

} // namespace pinloft
