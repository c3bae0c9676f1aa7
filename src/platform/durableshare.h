#pragma once
// A file that a folder on the disk holds already, put into a batch's folder without writing
// its bytes again: the unchanged pictures of a document reach its new bundle so.
//
// A hard link makes the two names one file. That is safe because no writer ever writes into a
// file it finds: durable::Writer puts a fresh file at the name (durablefile.h), and a save
// replaces a bundle's files, never rewrites them. A linked file's data is on the disk since
// the bundle it came from was saved, so only the folder's entry waits for the batch's flush.
// Where no link can be made (another file system, a share that refuses them) the file is
// cloned where the file system can (FICLONE: the same blocks, flushed with the batch's other
// files), else the bytes are written as any file of the batch.
#include "platform/filestamp.h"
#include "platform/result.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace pinloft::durable {

class FolderBatch;

// Which file lies at a name, and its stamp as a save left it there.
struct PlacedFile {
    quint64 device = 0;
    quint64 inode = 0;
    FileStamp stamp;
    friend bool operator==(const PlacedFile &, const PlacedFile &) = default;
};

// The file at the path now (links not followed); none when no plain file lies there.
std::optional<PlacedFile> placedFileAt(const QString &path);

// The plain file at path (links not followed) when it holds exactly bytes: the one seen, with
// the same stamp to the nanosecond, as its last writer left it; any other compared byte for
// byte. None otherwise.
std::optional<PlacedFile> fileHolding(const QString &path, QByteArrayView bytes, const std::optional<PlacedFile> &seen);

// Puts a file holding exactly bytes at path, a name in the batch's folder that nothing holds
// yet: the file at from when it holds those bytes, else the bytes written. A file at from
// that is the one seen (the same file with the same stamp, to the nanosecond) holds them, as
// its last writer left it; any other is compared byte for byte. Answers what lies at path.
Result placeFile(const QString &path, QByteArrayView bytes, const QString &from,
                 const std::optional<PlacedFile> &seen, FolderBatch &batch, PlacedFile *placed = nullptr);

} // namespace pinloft::durable
