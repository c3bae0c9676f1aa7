#pragma once
// What tells that a file was written since it was last seen: its modification time, to the
// nanosecond where the file system keeps it, and its size.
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

} // namespace pinloft
