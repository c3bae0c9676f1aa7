#include "platform/filestamp.h"

#include "platform/regularfile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

namespace pinloft {

std::optional<FileStamp> fileStampOf(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_size)};
}

namespace {

// Any file a document is read from fits; a larger one keeps its stamp alone.
constexpr qint64 kMaxHashed = qint64(16) << 30;

QByteArray contentHash(const QString &path)
{
    QFile file;
    if (regularfile::open(file, path, kMaxHashed) != regularfile::Status::Ok)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    return hash.addData(&file) ? hash.result() : QByteArray();
}

// Whole seconds, or a time so near the present that a write in the same second or tick (of a
// coarse file-system clock, or a share's clock a little apart from ours) would keep it.
bool racy(const FileStamp &stamp)
{
    return stamp.nanoseconds == 0 || stamp.seconds >= QDateTime::currentSecsSinceEpoch() - 1;
}

} // namespace

std::optional<FileSight> sightOf(const QString &path)
{
    const std::optional<FileStamp> stamp = fileStampOf(path);
    if (!stamp)
        return std::nullopt;
    return FileSight{*stamp, racy(*stamp) ? contentHash(path) : QByteArray()};
}

bool changedSince(const QString &path, const FileSight &seen)
{
    if (fileStampOf(path) != seen.stamp)
        return true;
    return !seen.hash.isEmpty() && contentHash(path) != seen.hash;
}

} // namespace pinloft
