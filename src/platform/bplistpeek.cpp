/*
 * Looks up single objects of a binary property list without loading the list. open must succeed
 * first, because the trailer supplies the table position, the widths and the object count used by
 * the other calls. object turns a reference into a kind, count and payload position; refAt, uid,
 * string and view then read that payload from the source, and find combines them.
 */
#include "platform/bplistpeek.h"

#include <algorithm>
#include <cstring>

namespace pinloft {

bool BplistPeek::open()
{
    const qint64 size = m_source.size();
    char magic[8];
    uchar trailer[BplistReader::kTrailerSize];
    // The size test comes first so that the trailer's position cannot be negative.
    return size >= 8 + 1 + 1 + BplistReader::kTrailerSize && m_source.read(0, magic, sizeof magic)
           && std::memcmp(magic, "bplist00", 8) == 0
           && m_source.read(size - BplistReader::kTrailerSize, reinterpret_cast<char *>(trailer), sizeof trailer)
           && BplistReader::trailer(trailer, size, m_trailer);
}

bool BplistPeek::number(qint64 at, int width, quint64 &out)
{
    uchar b[8];
    if (!m_source.read(at, reinterpret_cast<char *>(b), width))
        return false;
    out = BplistReader::readBigEndian(b, width);
    return true;
}

bool BplistPeek::bytes(qint64 at, quint64 n, QByteArray &out)
{
    // n was checked to lie inside the objects, so inside the source.
    out.resize(qsizetype(n));
    return m_source.read(at, out.data(), qsizetype(n));
}

bool BplistPeek::object(quint64 ref, Object &out)
{
    const qint64 objectsEnd = qint64(m_trailer.offsetTable);
    quint64 offset = 0;
    // The reference is checked before it is used to find the table entry: with the table at 1000
    // and 2-byte offsets, reference 3 is read at 1006. The offset found must lie after the 8 magic
    // bytes and before the table.
    if (ref >= m_trailer.objectCount
        || !number(qint64(m_trailer.offsetTable + ref * quint64(m_trailer.offsetSize)), m_trailer.offsetSize, offset)
        || offset < 8 || offset >= quint64(objectsEnd))
        return false;
    const qint64 room = objectsEnd - qint64(offset);
    uchar head[BplistReader::kLongestHeader];
    qint64 headerBytes = 0;
    quint64 payloadBytes = 0;
    // Near the end of the objects fewer bytes are read and the rest of head stays unset, so header
    // is told how much room there is.
    if (!m_source.read(qint64(offset), reinterpret_cast<char *>(head), std::min(room, BplistReader::kLongestHeader))
        || !BplistReader::header(head, room, m_trailer.refSize, out, headerBytes, payloadBytes))
        return false;
    out.payload = qsizetype(offset) + headerBytes;
    return true;
}

std::optional<quint64> BplistPeek::refAt(const Object &container, quint64 i)
{
    // A dictionary of 3 entries has 6 references: 0 to 2 are keys, 3 to 5 the values. With 2-byte
    // references, number 4 starts 8 bytes into the payload.
    const quint64 n = container.kind == Kind::Dictionary ? 2 * container.count : container.count;
    quint64 ref = 0;
    if (i >= n || !number(qint64(container.payload) + qint64(i) * m_trailer.refSize, m_trailer.refSize, ref)
        || ref >= m_trailer.objectCount)
        return std::nullopt;
    return ref;
}

quint64 BplistPeek::uid(const Object &o)
{
    quint64 v = 0;
    return o.kind == Kind::Uid && number(o.payload, o.width, v) ? v : kNoUid;
}

std::optional<QString> BplistPeek::string(const Object &o)
{
    QByteArray b;
    if (o.kind == Kind::Ascii && bytes(o.payload, o.count, b))
        return QString::fromLatin1(b);
    // count is in UTF-16 units, hence twice as many bytes. An ASCII object whose read failed also
    // ends here and gives nullopt.
    if (o.kind != Kind::Utf16 || !bytes(o.payload, 2 * o.count, b))
        return std::nullopt;
    QString s(qsizetype(o.count), Qt::Uninitialized);
    qFromBigEndian<char16_t>(b.constData(), qsizetype(o.count), s.data());
    return s;
}

QByteArray BplistPeek::view(const Object &o)
{
    QByteArray b;
    // A failed read gives the same empty result as an object without bytes.
    if ((o.kind != Kind::Ascii && o.kind != Kind::Data) || !bytes(o.payload, o.count, b))
        return {};
    return b;
}

std::optional<quint64> BplistPeek::find(const Object &dictionary, QByteArrayView key)
{
    if (dictionary.kind != Kind::Dictionary)
        return std::nullopt;
    // The search is linear and the first match wins; a key that cannot be read is skipped.
    for (quint64 i = 0; i < dictionary.count; ++i) {
        const auto keyRef = refAt(dictionary, i);
        Object k;
        // Only a key of the length asked for is read.
        if (keyRef && object(*keyRef, k) && k.kind == Kind::Ascii && k.count == quint64(key.size())
            && view(k) == key)
            return refAt(dictionary, dictionary.count + i);
    }
    return std::nullopt;
}

} // namespace pinloft
