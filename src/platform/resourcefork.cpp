/*
 * Turns the bytes of a resource fork into a flat list of resources. parse follows offsets from the
 * header to the map, from there to the type list, to each type's references and finally to each
 * resource's data and name. Numbers are read through Reader, whose empty optional marks a read
 * past the end. Broken map structure makes parse give nothing, while an unreadable data range only
 * drops that one resource.
 */
#include "platform/resourcefork.h"

#include <QtEndian>

namespace pinloft::resourcefork {

namespace {

// Bounds-checked big-endian reads; every read that would leave the bytes gives nothing.
class Reader {
public:
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool has(qint64 offset, qint64 count) const
    {
        // Offsets are built from fields of at most 32 bits held in qint64, so the sum cannot
        // overflow.
        return offset >= 0 && count >= 0 && offset + count <= m_bytes.size();
    }
    std::optional<quint32> u32(qint64 offset) const
    {
        if (!has(offset, 4))
            return std::nullopt;
        return qFromBigEndian<quint32>(m_bytes.constData() + offset);
    }
    std::optional<quint16> u16(qint64 offset) const
    {
        if (!has(offset, 2))
            return std::nullopt;
        return qFromBigEndian<quint16>(m_bytes.constData() + offset);
    }
    std::optional<quint32> u24(qint64 offset) const
    {
        if (!has(offset, 3))
            return std::nullopt;
        const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData() + offset);
        return (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | quint32(p[2]);
    }
    std::optional<quint8> u8(qint64 offset) const
    {
        if (!has(offset, 1))
            return std::nullopt;
        return quint8(m_bytes.at(offset));
    }
    // Makes no check of its own: mid shortens a range that runs past the end, so callers ask has
    // first.
    QByteArray bytes(qint64 offset, qint64 count) const { return m_bytes.mid(offset, count); }

private:
    // A reference, so the array must outlive the Reader.
    const QByteArray &m_bytes;
};

constexpr qint64 kTypeEntrySize = 8;
constexpr qint64 kReferenceSize = 12;
constexpr quint16 kNoName = 0xFFFF;

// The name is one length byte followed by that many bytes; a name out of range comes back empty,
// and its resource is kept.
QByteArray nameAt(const Reader &in, qint64 offset)
{
    const auto length = in.u8(offset);
    if (!length || !in.has(offset + 1, *length))
        return {};
    return in.bytes(offset + 1, *length);
}

} // namespace

std::optional<QList<Resource>> parse(const QByteArray &fork)
{
    const Reader in(fork);
    const auto dataOffset = in.u32(0);
    const auto mapOffset = in.u32(4);
    const auto mapLength = in.u32(12);
    if (!dataOffset || !mapOffset || !mapLength || !in.has(*mapOffset, *mapLength))
        return std::nullopt;
    const qint64 map = *mapOffset;
    const auto typeListOffset = in.u16(map + 24);
    const auto nameListOffset = in.u16(map + 26);
    if (!typeListOffset || !nameListOffset)
        return std::nullopt;
    const qint64 typeList = map + *typeListOffset;
    const qint64 nameList = map + *nameListOffset;
    const auto typeCountMinusOne = in.u16(typeList);
    if (!typeCountMinusOne)
        return std::nullopt;
    // The count is stored minus one, so 0xFFFF stands for an empty map.
    const qint64 typeCount = (*typeCountMinusOne + 1) & 0xFFFF;

    // In a sound fork every reference lies in the map and every resource's length and data in
    // the data area, none shared. Lists or data that overlap would make a small fork yield
    // far more than it holds, so they are refused once the totals pass those areas.
    qint64 referencesLeft = *mapLength / kReferenceSize;
    qint64 dataLeft = fork.size() - qint64(*dataOffset);
    QList<Resource> resources;
    for (qint64 t = 0; t < typeCount; ++t) {
        // Entries follow the two-byte count: the third (t = 2) starts at typeList + 18.
        const qint64 entry = typeList + 2 + t * kTypeEntrySize;
        const auto countMinusOne = in.u16(entry + 4);
        const auto referenceOffset = in.u16(entry + 6);
        if (!in.has(entry, kTypeEntrySize) || !countMinusOne || !referenceOffset)
            return std::nullopt;
        const QByteArray type = in.bytes(entry, 4);
        const qint64 count = qint64(*countMinusOne) + 1;
        // A map of 60 bytes allows 60 / 12 = 5 references, so two types of 3 each end the parse at
        // the second.
        referencesLeft -= count;
        if (referencesLeft < 0)
            return std::nullopt;
        for (qint64 r = 0; r < count; ++r) {
            // Reference offsets count from the start of the type list, not of the map.
            const qint64 ref = typeList + *referenceOffset + r * kReferenceSize;
            if (!in.has(ref, kReferenceSize))
                return std::nullopt;
            const auto relative = in.u24(ref + 5);
            const qint64 at = qint64(*dataOffset) + *relative;
            const auto length = in.u32(at);
            if (!length || !in.has(at + 4, *length))
                continue;
            // The length prefix is charged too, so even empty resources use up the budget; skipped
            // ones cost nothing.
            dataLeft -= 4 + qint64(*length);
            if (dataLeft < 0)
                return std::nullopt;
            Resource resource;
            resource.type = type;
            // The optionals here need no test, as the whole 12-byte reference was checked above.
            // Ids are signed: 0xFFFF becomes -1.
            resource.id = qint16(*in.u16(ref));
            resource.attributes = *in.u8(ref + 4);
            if (const quint16 name = *in.u16(ref + 2); name != kNoName)
                resource.name = nameAt(in, nameList + name);
            resource.data = in.bytes(at + 4, *length);
            resources.append(resource);
        }
    }
    return resources;
}

} // namespace pinloft::resourcefork
