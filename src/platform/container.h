#pragma once
// A container of named files in one file, the stand-in for the single-file volumes in which
// older documents kept their parts. The layout is this program's own:
//   "PnlfVol1"                   8 bytes, the mark
//   Int32 count                  number of files
//   count times:  name           counted string (one length byte, UTF-8)
//                 data           32-bit length, then the bytes
// All integers are big-endian. Volumes written by other programs in their own layouts are
// not recognised: open() says so rather than guessing.
#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace pinloft::container {

inline constexpr char kMark[] = "PnlfVol1";
inline constexpr qsizetype kMarkSize = 8;
// Larger files are not taken for containers.
inline constexpr qint64 kMaxVolumeFile = qint64(512) << 20;

struct NamedFile {
    QString name;
    QByteArray data;
};

enum class OpenStatus {
    Ok,
    Missing,      // no file, or it cannot be read
    NotContainer, // the file does not start with the mark
    Damaged,      // the mark is there, the index runs past the end
};

// The index of an opened container; the files' bytes are read when asked for. Only a plain
// file of at most kMaxVolumeFile bytes is opened, and no entry may reach past its end.
class Volume
{
public:
    static std::optional<Volume> open(const QString &path, OpenStatus *status = nullptr);

    QList<QString> names() const;
    bool contains(const QString &name) const;
    // The bytes of the named file in the root; nothing when there is none or it can no
    // longer be read.
    std::optional<QByteArray> child(const QString &name) const;

private:
    struct Entry {
        QString name;
        qint64 offset = 0;
        qint64 length = 0;
    };
    QString m_path;
    QList<Entry> m_entries;
};

// The container's bytes; nothing when a name does not fit its length byte or a file does
// not fit a 32-bit length.
std::optional<QByteArray> encode(const QList<NamedFile> &files);
// Writes the container whole to path (beside it first, then moved into place).
Result write(const QString &path, const QList<NamedFile> &files);

} // namespace pinloft::container
