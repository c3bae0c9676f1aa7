/*
 * Packs named files into one length-prefixed stream and reads them back in two stages.
 * Volume::open walks the file once, skipping the data, and keeps each entry's name, offset and
 * length. child then reopens the path and reads one entry from those offsets, so the index is a
 * snapshot that has to be checked against the file found later. encode builds the same layout in
 * memory for write.
 */
#include "platform/container.h"

#include "platform/binarystream.h"
#include "platform/durablefile.h"
#include "platform/regularfile.h"

#include <QFile>

#include <limits>

namespace pinloft::container {

namespace {

// The explicit size keeps the literal's terminating zero out of the mark.
const QByteArray kMarkBytes(kMark, kMarkSize);

} // namespace

std::optional<Volume> Volume::open(const QString &path, OpenStatus *status)
{
    const auto fail = [status](OpenStatus s) -> std::optional<Volume> {
        if (status)
            *status = s;
        return std::nullopt;
    };
    // Only a plain file: a FIFO or a device under a document's name must not hold the reader.
    QFile file;
    if (regularfile::open(file, path, kMaxVolumeFile) != regularfile::Status::Ok)
        return fail(OpenStatus::Missing);
    if (file.read(kMarkSize) != kMarkBytes)
        return fail(OpenStatus::NotContainer);

    BinaryReader in(&file);
    const std::optional<qint32> count = in.readInt32();
    // A count of zero is valid and gives a volume without entries.
    if (!count || *count < 0)
        return fail(OpenStatus::Damaged);
    Volume volume;
    volume.m_path = path;
    // Every entry takes at least five bytes, so a count the file cannot hold fails at the
    // end of the file instead of reserving room for it.
    for (qint32 i = 0; i < *count; ++i) {
        const std::optional<QByteArray> name = in.readPString();
        const std::optional<qint32> length = in.readInt32();
        // Compared with the bytes left because QFile can seek past the end without failing, so the
        // seek below would not notice a file cut short.
        if (!name || !length || *length < 0 || *length > file.size() - file.pos())
            return fail(OpenStatus::Damaged);
        // With one file "a" of 3 bytes, the mark (8), count (4), name (2) and length (4) put its
        // data at offset 18; the next entry would start at 21.
        volume.m_entries.append(Entry{QString::fromUtf8(*name), file.pos(), *length});
        if (!file.seek(file.pos() + *length))
            return fail(OpenStatus::Damaged);
    }
    if (status)
        *status = OpenStatus::Ok;
    return volume;
}

QList<QString> Volume::names() const
{
    QList<QString> out;
    for (const Entry &entry : m_entries)
        out.append(entry.name);
    return out;
}

bool Volume::contains(const QString &name) const
{
    for (const Entry &entry : m_entries)
        if (entry.name == name)
            return true;
    return false;
}

std::optional<QByteArray> Volume::child(const QString &name) const
{
    // Among entries of equal name the first decides, even when its bytes cannot be read.
    for (const Entry &entry : m_entries) {
        if (entry.name != name)
            continue;
        // The file may have been replaced since the index was read.
        QFile file;
        if (regularfile::open(file, m_path, kMaxVolumeFile) != regularfile::Status::Ok
            || entry.offset + entry.length > file.size() || !file.seek(entry.offset))
            return std::nullopt;
        const QByteArray data = file.read(entry.length);
        if (data.size() != entry.length)
            return std::nullopt;
        return data;
    }
    return std::nullopt;
}

std::optional<QByteArray> encode(const QList<NamedFile> &files)
{
    if (files.size() > std::numeric_limits<qint32>::max())
        return std::nullopt;
    QByteArray out = kMarkBytes;
    BinaryWriter writer(&out);
    writer.writeInt32(qint32(files.size()));
    for (const NamedFile &file : files) {
        if (file.data.size() > std::numeric_limits<qint32>::max())
            return std::nullopt;
        writer.writePString(file.name.toUtf8());
        writer.writeBytes32(file.data);
    }
    // A name too long for its length byte is reported here, after the loop.
    if (!writer.ok())
        return std::nullopt;
    return out;
}

Result write(const QString &path, const QList<NamedFile> &files)
{
    // Encoding comes first, so a refusal leaves the file at path untouched.
    const std::optional<QByteArray> bytes = encode(files);
    if (!bytes)
        return Result::failure(QStringLiteral("too long a name or file"), path);
    return durable::writeFile(path, *bytes);
}

} // namespace pinloft::container
