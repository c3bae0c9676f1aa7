#include "platform/appledouble.h"

#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace pinloft::appledouble {

namespace {

// magic, version, 16 filler bytes, entry count; then 12 bytes per entry: id, offset, length.
constexpr qint64 kHeaderSize = 26;
constexpr qint64 kEntrySize = 12;

quint32 be32(const char *p) { return qFromBigEndian<quint32>(p); }

struct EntryPlace {
    qint64 offset = 0;
    qint64 length = 0;
};

// Finds the entry in the header's table; head holds at least the table.
std::optional<EntryPlace> findEntry(const QByteArray &head, quint32 id)
{
    if (head.size() < kHeaderSize || be32(head.constData()) != kMagic)
        return std::nullopt;
    const qint64 count = qFromBigEndian<quint16>(head.constData() + 24);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = kHeaderSize + i * kEntrySize;
        if (at + kEntrySize > head.size())
            return std::nullopt;
        if (be32(head.constData() + at) == id)
            return EntryPlace{be32(head.constData() + at + 4), be32(head.constData() + at + 8)};
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> entry(const QByteArray &header, quint32 id)
{
    const auto place = findEntry(header, id);
    if (!place || place->offset + place->length > header.size())
        return std::nullopt;
    return header.mid(place->offset, place->length);
}

QStringList headerCandidates(const QString &path)
{
    const QFileInfo info(path);
    const QString headerName = "._" + info.fileName();
    QDir folder = info.absoluteDir();
    QStringList candidates{folder.filePath(headerName)};
    // An unpacked archive keeps "__MACOSX" at its top, which may be any ancestor.
    QString relative;
    for (QDir ancestor = folder;;) {
        candidates.append(QDir::cleanPath(ancestor.filePath("__MACOSX/" + relative + headerName)));
        if (ancestor.isRoot())
            break;
        relative.prepend(ancestor.dirName() + '/');
        if (!ancestor.cdUp())
            break;
    }
    return candidates;
}

namespace {

std::optional<QByteArray> readEntry(const QString &path, quint32 id)
{
    for (const QString &candidate : headerCandidates(path)) {
        // A FIFO or a device under a header's name is never opened.
        const std::unique_ptr<QFile> file = regularfile::open(candidate);
        if (!file)
            continue;
        // Read the entry table first and then only the entry, so a large header file is never
        // read whole.
        QByteArray head = file->read(kHeaderSize);
        if (head.size() == kHeaderSize && be32(head.constData()) == kMagic) {
            const qint64 count = qFromBigEndian<quint16>(head.constData() + 24);
            head += file->read(count * kEntrySize);
        }
        const auto place = findEntry(head, id);
        if (!place || place->offset + place->length > file->size() || !file->seek(place->offset))
            continue;
        QByteArray bytes = file->read(place->length);
        if (bytes.size() == place->length)
            return bytes;
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> readResourceFork(const QString &path)
{
    return readEntry(path, kResourceForkEntry);
}

std::optional<QByteArray> readFinderInfo(const QString &path)
{
    return readEntry(path, kFinderInfoEntry);
}

} // namespace pinloft::appledouble
