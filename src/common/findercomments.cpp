#include "common/findercomments.h"

#include "platform/extattr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace pinloft {

QByteArray gCutUtf8(const QByteArray &utf8, qsizetype maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8;
    qsizetype length = qMax<qsizetype>(maxBytes, 0);
    // Step back over continuation bytes (10xxxxxx) to the start of the divided character.
    while (length > 0 && (uchar(utf8.at(length)) & 0xC0) == 0x80)
        --length;
    return utf8.left(length);
}

qint64 gSetComment(const QString &item, const QString &comment)
{
    const QByteArray value = gCutUtf8(comment.toUtf8(), kCommentMaxBytes);
    const bool ok = value.isEmpty() ? extattr::remove(item, extattr::kComment)
                                    : extattr::write(item, extattr::kComment, value);
    return ok ? 0 : 1;
}

QString gGetComment(const QString &item)
{
    return QString::fromUtf8(extattr::read(item, extattr::kComment).value_or(QByteArray()));
}

namespace {

bool moveToTrash(const QString &path)
{
    // Qt makes the trash folder with a plain mkdir; when the user's data folder is missing it
    // then moves the item into the current folder instead. Make sure the data folder exists.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir().mkpath(data) && QFile::moveToTrash(path);
}

} // namespace

bool deleteFilePx(const QString &posixPath)
{
    const QFileInfo info(posixPath);
    return (info.isFile() || info.isSymLink()) && moveToTrash(posixPath);
}

bool deleteFolderPx(const QString &posixPath)
{
    const QFileInfo info(posixPath);
    return info.isDir() && !info.isSymLink() && moveToTrash(posixPath);
}

} // namespace pinloft
