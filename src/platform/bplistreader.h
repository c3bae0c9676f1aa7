#pragma once
// Reader of binary property lists ("bplist00"). It works on the file's bytes in place:
// objects are looked up by their number and decoded only when asked for. Every offset,
// length and reference is checked against the data, so damaged input gives failures, never
// reads outside the buffer or allocations larger than the input.
#include "platform/plistvalue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>
#include <QtNumeric>

#include <array>
#include <optional>

namespace pinloft {

class TextArena;

class BplistReader
{
public:
    enum class Kind : quint8 { Null, Boolean, Integer, Real, Date, Data, Ascii, Utf16, Uid, Array, Dictionary };

    // One object's header: its kind, its element count (bytes, characters, references or
    // entries) and where its payload starts in the data. For numbers, width is the number
    // of payload bytes; for a Boolean, count is its value.
    struct Object {
        Kind kind = Kind::Null;
        quint8 width = 0;
        quint64 count = 0;
        qsizetype payload = 0;
    };

    explicit BplistReader(QByteArray bytes);

    // What the trailer, the last 32 bytes of a list, tells: the widths of offsets and of
    // references, the object count, the top object and where the offset table starts.
    struct Trailer {
        int offsetSize = 0;
        int refSize = 0;
        quint64 objectCount = 0;
        quint64 top = 0;
        quint64 offsetTable = 0;
    };
    static constexpr qint64 kTrailerSize = 32;
    // The trailer at t, size - kTrailerSize of a list of size bytes; false when its widths, its
    // top object or its offset table cannot be those of a sound list of that size.
    static bool trailer(const uchar *t, qint64 size, Trailer &out);

    // Checks the header, the trailer and the offset table; false for anything else.
    bool open();
    quint64 objectCount() const { return m_objectCount; }
    quint64 topObject() const { return m_top; }
    const QByteArray &bytes() const { return m_bytes; }

    // Decodes the header of object ref and checks that its payload lies inside the data.
    bool object(quint64 ref, Object &out) const;
    // The most bytes a header takes: a marker, and a count's own marker and eight bytes.
    static constexpr qint64 kLongestHeader = 10;
    // The header of an object whose bytes start at p, room bytes before the objects end (p
    // holds at least the first ten of them, or all): its kind, width and count into out,
    // headerBytes before its payload, payloadBytes of payload. False when it is no header of
    // a known kind or its payload runs past room.
    static bool header(const uchar *p, qint64 room, int refSize, Object &out, qint64 &headerBytes,
                       quint64 &payloadBytes);
    // A big-endian number of width bytes (1 to 8).
    static quint64 readBigEndian(const uchar *p, int width)
    {
        // References and offsets are read for every object: the usual widths load at once.
        switch (width) {
        case 1:
            return p[0];
        case 2:
            return qFromBigEndian<quint16>(p);
        case 3:
            return quint64(p[0]) << 16 | qFromBigEndian<quint16>(p + 1);
        case 4:
            return qFromBigEndian<quint32>(p);
        case 8:
            return qFromBigEndian<quint64>(p);
        default: {
            quint64 v = 0;
            for (int i = 0; i < width; ++i)
                v = (v << 8) | p[i];
            return v;
        }
        }
    }
    // Reference i of an array, or of a dictionary (keys first, then the values); checked to
    // name an existing object, else nullopt.
    std::optional<quint64> refAt(const Object &container, quint64 i) const
    {
        const quint64 n = container.kind == Kind::Dictionary ? 2 * container.count : container.count;
        if (i >= n)
            return std::nullopt;
        const quint64 ref = readUnsigned(container.payload + qsizetype(i) * m_refSize, m_refSize);
        if (ref >= m_objectCount)
            return std::nullopt;
        return ref;
    }

    qint64 integer(const Object &o) const;
    double real(const Object &o) const; // reals and dates
    quint64 uid(const Object &o) const;
    QString string(const Object &o) const; // Ascii or Utf16
    // The same, made in arena when it is short enough.
    QString string(const Object &o, TextArena &arena) const;
    // The bytes of an ASCII string or of data, without copying.
    QByteArrayView view(const Object &o) const;
    // In a dictionary, the reference of the value whose key is the ASCII text key.
    std::optional<quint64> find(const Object &dictionary, QByteArrayView key) const;

    // The whole object tree under ref as a value; nullopt when it is damaged, cyclic or
    // nested deeper than a sane limit. Objects referenced twice are decoded once.
    std::optional<PlistValue> value(quint64 ref) const;

private:
    quint64 readUnsigned(qsizetype pos, int width) const { return readBigEndian(m_data + pos, width); }

    QByteArray m_bytes;
    const uchar *m_data = nullptr;
    qsizetype m_objectsEnd = 0; // objects lie in [8, m_objectsEnd)
    qsizetype m_offsetTable = 0;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_top = 0;
};

namespace bplist {

// The whole property list in data, or nullopt when it is not a sound binary property list.
std::optional<PlistValue> read(const QByteArray &data);

// What a marker byte tells alone, looked up rather than branched on: the kinds of a document's
// objects follow each other in no order a branch predicts well.
struct Marker {
    BplistReader::Kind kind = BplistReader::Kind::Null;
    bool known = false;
    quint8 width = 0; // payload bytes of a number
    quint8 count = 0; // the low four bits of a counted kind (15: a count follows); a Boolean's value
    quint8 bytes = 0; // payload bytes per counted element...
    quint8 refs = 0;  // ...and references per counted element
};

inline constexpr std::array<Marker, 256> kMarkers = [] {
    using Kind = BplistReader::Kind;
    std::array<Marker, 256> table{};
    for (int marker = 0; marker < 256; ++marker) {
        Marker &m = table[size_t(marker)];
        const quint8 low = quint8(marker & 0x0F);
        const auto counted = [&](Kind kind, quint8 bytes, quint8 refs) {
            m = {kind, true, 0, low, bytes, refs};
        };
        switch (marker >> 4) {
        case 0x0:
            if (marker == 0x00)
                m = {Kind::Null, true, 0, 0, 0, 0};
            else if (marker == 0x08 || marker == 0x09)
                m = {Kind::Boolean, true, 0, quint8(marker & 1), 0, 0};
            break;
        case 0x1:
            if (low <= 4)
                m = {Kind::Integer, true, quint8(1 << low), 0, 0, 0};
            break;
        case 0x2:
            if (low == 2 || low == 3)
                m = {Kind::Real, true, quint8(1 << low), 0, 0, 0};
            break;
        case 0x3:
            if (marker == 0x33)
                m = {Kind::Date, true, 8, 0, 0, 0};
            break;
        case 0x4:
            counted(Kind::Data, 1, 0);
            break;
        case 0x5:
            counted(Kind::Ascii, 1, 0);
            break;
        case 0x6:
            counted(Kind::Utf16, 2, 0);
            break;
        case 0x8:
            if (low < 8)
                m = {Kind::Uid, true, quint8(low + 1), 0, 0, 0};
            break;
        case 0xA:
            counted(Kind::Array, 0, 1);
            break;
        case 0xD:
            counted(Kind::Dictionary, 0, 2);
            break;
        default:
            break;
        }
    }
    return table;
}();

} // namespace bplist

// Inline: the readers take a header for every object, and the table reader takes close to a
// million of them for a large document.
inline bool BplistReader::header(const uchar *p, qint64 room, int refSize, Object &out, qint64 &headerBytes,
                                 quint64 &payloadBytes)
{
    const bplist::Marker &m = bplist::kMarkers[p[0]];
    if (!m.known)
        return false;
    out.kind = m.kind;
    out.width = m.width;
    out.count = m.count;
    const quint64 unit = m.bytes + quint64(m.refs) * quint64(refSize); // payload bytes per counted element
    headerBytes = 1;
    if (unit) {
        if (out.count == 0xF) {
            // The count follows as an integer object.
            if (room < 2 || (p[1] & 0xF0) != 0x10 || (p[1] & 0x0F) > 3)
                return false;
            const int width = 1 << (p[1] & 0x0F);
            if (room < 2 + width)
                return false;
            out.count = readBigEndian(p + 2, width);
            headerBytes = 2 + width;
            if (qint64(out.count) < 0)
                return false;
        }
    }
    // A product that overflows is past room too; no division, which would cost more than the
    // rest of the header.
    const quint64 left = quint64(room - headerBytes);
    if (!unit)
        payloadBytes = out.width;
    else if (qMulOverflow(out.count, unit, &payloadBytes))
        return false;
    return payloadBytes <= left;
}

} // namespace pinloft
