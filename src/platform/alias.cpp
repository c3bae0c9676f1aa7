/*
 * Builds and parses alias records, whose numbers are big-endian. A record is a zeroed fixed block
 * patched at set offsets, followed by entries of tag, length and data padded to an even size. make
 * fills the block, appends the entries and writes the total size last; read checks size and
 * version, skips the rest of the block and walks the entries.
 */
#include "platform/alias.h"

#include <QtEndian>

namespace pinloft::alias {

namespace {

constexpr int kFixedSize = 150;
constexpr quint16 kVersion = 2;
constexpr quint16 kTagColonPath = 2;
constexpr quint16 kTagPosixPath = 18;
constexpr quint16 kTagMountPoint = 19;
constexpr quint16 kTagEnd = 0xFFFF;

void put16(QByteArray &out, int at, quint16 value) { qToBigEndian(value, out.data() + at); }

// A Pascal string in a fixed field of fieldSize bytes; the caller keeps text short enough.
void putPascal(QByteArray &out, int at, int fieldSize, const QByteArray &text)
{
    // One byte of the field holds the length, so a 64-byte field takes at most 63 bytes of text.
    const int length = int(qMin<qsizetype>(text.size(), fieldSize - 1));
    out[at] = char(length);
    out.replace(at + 1, length, text.left(length));
}

void appendTag(QByteArray &out, quint16 tag, const QByteArray &data)
{
    char head[4];
    qToBigEndian(tag, head);
    // The length excludes the padding byte: 3 bytes of data store 3 but occupy 4 + 3 + 1 = 8. read
    // has to add the same padding to stay aligned.
    qToBigEndian(quint16(data.size()), head + 2);
    out.append(head, 4);
    out.append(data);
    if (data.size() % 2)
        out.append('\0');
}

} // namespace

std::optional<QByteArray> make(const Target &target)
{
    // Each length must fit the 16-bit field that appendTag casts it to.
    if (target.colonPath.size() > 0xFFFF || target.posixPath.size() > 0xFFFF)
        return std::nullopt;
    QByteArray out(kFixedSize, '\0');
    put16(out, 6, kVersion);
    put16(out, 8, target.folder ? 1 : 0);
    putPascal(out, 10, kMaxVolumeNameBytes + 1, target.volumeName);
    out.replace(42, 2, "H+");
    putPascal(out, 50, kMaxNameBytes + 1, target.name);
    put16(out, 130, 0xFFFF);  // no relative path: levels from and to are -1
    put16(out, 132, 0xFFFF);
    appendTag(out, kTagColonPath, target.colonPath);
    appendTag(out, kTagPosixPath, target.posixPath);
    appendTag(out, kTagMountPoint, "/");
    appendTag(out, kTagEnd, {});
    // Two paths that each pass the first check can still be too large together.
    if (out.size() > 0xFFFF)
        return std::nullopt;
    put16(out, 4, quint16(out.size()));
    return out;
}

std::optional<Paths> read(const QByteArray &record)
{
    if (record.size() < kFixedSize || qFromBigEndian<quint16>(record.constData() + 6) != kVersion)
        return std::nullopt;
    Paths paths;
    qsizetype at = kFixedSize;
    while (at + 4 <= record.size()) {
        const quint16 tag = qFromBigEndian<quint16>(record.constData() + at);
        const qsizetype length = qFromBigEndian<quint16>(record.constData() + at + 2);
        if (tag == kTagEnd)
            return paths;
        // A length running past the record rejects it all, including entries already read.
        if (at + 4 + length > record.size())
            return std::nullopt;
        const QByteArray data = record.mid(at + 4, length);
        if (tag == kTagColonPath)
            paths.colonPath = data;
        else if (tag == kTagPosixPath)
            paths.posixPath = data;
        else if (tag == kTagMountPoint)
            paths.mountPoint = data;
        // Unknown tags are stepped over too; when a tag repeats, the last entry wins.
        at += 4 + length + (length % 2);
    }
    // A record that ends without its end tag is still usable for what it holds.
    return paths;
}

} // namespace pinloft::alias
