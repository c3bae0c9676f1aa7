#pragma once
// What tells that a file was written since it was last seen: its modification time, to the
// nanosecond where the file system keeps it, and its size.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace pinloft {

struct FileStamp {
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    qint64 size = 0;
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

// The stamp of a regular file (links followed); none when there is no such file.
std::optional<FileStamp> fileStampOf(const QString &path);

// What a reader saw of a file. A stamp cannot tell a change made within the same second as
// the one it records where the file system keeps whole seconds (ext2, FAT, many shares), nor
// one made in the very tick of the write it records: for such racy stamps the contents' hash
// is kept too, as version-control tools do.
struct FileSight {
    FileStamp stamp;
    QByteArray hash; // empty where the stamp tells
};

// Taken before the file is read, so that a change while it is read counts as a change.
std::optional<FileSight> sightOf(const QString &path);
// Whether the file is no longer what was seen; a file that is gone has changed.
bool changedSince(const QString &path, const FileSight &seen);

} // namespace pinloft
