/*
 * Decodes a binary property list held in memory. open checks the magic and trailer and sets the
 * widths, object count and table position, so it must succeed before objects are looked up. object
 * resolves a reference through the offset table, and the accessors read the payload it describes.
 * value builds a whole tree through TreeDecoder, and bplist::read runs these steps from the top
 * object. The static trailer check works only on the bytes passed in, which lets BplistPeek use it
 * too.
 */
#include "platform/bplistreader.h"
#include "platform/textarena.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace pinloft {

namespace {

// Bounds the recursion between decode and decodeObject. The root has depth 0, so depth 512 is
// still decoded and 513 fails the tree.
constexpr int kMaxDepth = 512;

} // namespace

// m_data is taken from the member, as the parameter has been moved from by then. It stays valid
// only while m_bytes is neither changed nor replaced.
BplistReader::BplistReader(QByteArray bytes)
    : m_bytes(std::move(bytes)), m_data(reinterpret_cast<const uchar *>(m_bytes.constData()))
{
}

bool BplistReader::open()
{
    const qsizetype size = m_bytes.size();
    Trailer t;
    // The size test must come first: it keeps both the comparison and the trailer pointer inside
    // the array.
    if (size < 8 + 1 + 1 + kTrailerSize || std::memcmp(m_data, "bplist00", 8) != 0
        || !trailer(m_data + size - kTrailerSize, size, t))
        return false;
    m_offsetSize = t.offsetSize;
    m_refSize = t.refSize;
    m_objectCount = t.objectCount;
    m_top = t.top;
    m_offsetTable = qsizetype(t.offsetTable);
    // Objects must end where the offset table begins, so no payload can reach into the table.
    m_objectsEnd = m_offsetTable;
    return true;
}

bool BplistReader::trailer(const uchar *t, qint64 size, Trailer &out)
{
    out.offsetSize = t[6];
    out.refSize = t[7];
    out.objectCount = readBigEndian(t + 8, 8);
    out.top = readBigEndian(t + 16, 8);
    out.offsetTable = readBigEndian(t + 24, 8);
    const quint64 end = quint64(size - kTrailerSize);
    if (out.offsetSize < 1 || out.offsetSize > 8 || out.refSize < 1 || out.refSize > 8)
        return false;
    // The table cannot start before 9, since 8 magic bytes and at least one object byte precede
    // it.
    if (out.objectCount == 0 || out.top >= out.objectCount || out.offsetTable < 9 || out.offsetTable >= end)
        return false;
    // Dividing the room avoids the overflow that count times width could cause. With 100 bytes
    // between table and trailer and 2-byte offsets, up to 50 objects are accepted.
    return out.objectCount <= (end - out.offsetTable) / quint64(out.offsetSize);
}

bool BplistReader::object(quint64 ref, Object &out) const
{
    if (ref >= m_objectCount)
        return false;
    // This entry needs no bounds check of its own: ref is below the count, and trailer made sure
    // that the whole table fits.
    const quint64 offset = readUnsigned(m_offsetTable + qsizetype(ref) * m_offsetSize, m_offsetSize);
    // An offset below 8 would point into the magic.
    if (offset < 8 || offset >= quint64(m_objectsEnd))
        return false;
    qint64 headerBytes = 0;
    quint64 payloadBytes = 0;
    if (!header(m_data + offset, m_objectsEnd - qint64(offset), m_refSize, out, headerBytes, payloadBytes))
        return false;
    out.payload = qsizetype(offset) + headerBytes;
    return true;
}

qint64 BplistReader::integer(const Object &o) const
{
    // A boolean has its value in count and no payload to read.
    if (o.kind == Kind::Boolean)
        return qint64(o.count);
    if (o.kind != Kind::Integer)
        return 0;
    // A 16-byte integer holds an unsigned 64-bit value in its low half.
    if (o.width == 16)
        return qint64(readUnsigned(o.payload + 8, 8));
    // Only an 8-byte value with its top bit set turns negative in the cast.
    return qint64(readUnsigned(o.payload, o.width));
}

double BplistReader::real(const Object &o) const
{
    if (o.kind == Kind::Integer || o.kind == Kind::Boolean)
        return double(integer(o));
    if (o.kind != Kind::Real && o.kind != Kind::Date)
        return 0;
    if (o.width == 4) {
        const quint32 bits = quint32(readUnsigned(o.payload, 4));
        float f;
        // Copies the bit pattern instead of converting the number: 0x3FC00000 becomes 1.5.
        std::memcpy(&f, &bits, 4);
        return f;
    }
    const quint64 bits = readUnsigned(o.payload, 8);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

quint64 BplistReader::uid(const Object &o) const
{
    // The 0 for other kinds is also a possible value, so a caller must check the kind to tell them
    // apart.
    return o.kind == Kind::Uid ? readUnsigned(o.payload, o.width) : 0;
}

QString BplistReader::string(const Object &o) const
{
    if (o.kind == Kind::Ascii)
        return QString::fromLatin1(reinterpret_cast<const char *>(m_data + o.payload), qsizetype(o.count));
    if (o.kind != Kind::Utf16)
        return QString();
    // Left uninitialized because the conversion overwrites all count units.
    QString s(qsizetype(o.count), Qt::Uninitialized);
    qFromBigEndian<char16_t>(m_data + o.payload, qsizetype(o.count), s.data());
    return s;
}

QString BplistReader::string(const Object &o, TextArena &arena) const
{
    const qsizetype n = qsizetype(o.count);
    // Empty and overlong texts bypass the arena and become ordinary strings.
    if (n == 0 || n > TextArena::kLongest)
        return string(o);
    const uchar *const p = m_data + o.payload;
    if (o.kind == Kind::Ascii)
        return arena.make(n, [&](char16_t *to) { std::copy_n(p, n, to); }); // as Latin-1
    if (o.kind == Kind::Utf16)
        return arena.make(n, [&](char16_t *to) { qFromBigEndian<char16_t>(p, n, to); });
    return QString();
}

QByteArrayView BplistReader::view(const Object &o) const
{
    if (o.kind != Kind::Ascii && o.kind != Kind::Data)
        return {};
    // Nothing is copied: the view points into m_bytes and must not outlive them.
    return QByteArrayView(m_data + o.payload, qsizetype(o.count));
}

std::optional<quint64> BplistReader::find(const Object &dictionary, QByteArrayView key) const
{
    if (dictionary.kind != Kind::Dictionary)
        return std::nullopt;
    // Linear, and the first match wins. Keys stored as UTF-16 are not matched, even when their
    // text is equal. In a dictionary of 3 entries, a match at key 1 returns reference 3 + 1 = 4,
    // its value.
    for (quint64 i = 0; i < dictionary.count; ++i) {
        const auto keyRef = refAt(dictionary, i);
        Object k;
        if (keyRef && object(*keyRef, k) && k.kind == Kind::Ascii && view(k) == key)
            return refAt(dictionary, dictionary.count + i);
    }
    return std::nullopt;
}

namespace {

// Decodes an object tree with memoisation (shared sub-trees are decoded once) and cycle and
// depth checks.
class TreeDecoder
{
public:
    // Both vectors have one slot per object and are indexed by reference, so a reference must be
    // below the object count; value checks the first one.
    explicit TreeDecoder(const BplistReader &reader)
        : m_reader(reader), m_done(reader.objectCount()), m_state(reader.objectCount(), 0)
    {
    }

    std::optional<PlistValue> decode(quint64 ref, int depth)
    {
        if (m_state[ref] == 2)
            return m_done[ref];
        // State 1 means that the object was reached again from inside itself, as when array 5
        // lists reference 5. Without this test such a cycle would recurse until the depth limit.
        if (m_state[ref] == 1 || depth > kMaxDepth)
            return std::nullopt;
        BplistReader::Object o;
        if (!m_reader.object(ref, o))
            return std::nullopt;
        m_state[ref] = 1;
        std::optional<PlistValue> v = decodeObject(o, depth);
        // The state stays 1 after a failure. That does no harm to the result, as one failed child
        // fails each container above it up to the root.
        if (!v)
            return std::nullopt;
        m_state[ref] = 2;
        // The memo keeps its own value, since callers move the returned one into their containers.
        m_done[ref] = *v;
        return v;
    }

private:
    std::optional<PlistValue> decodeObject(const BplistReader::Object &o, int depth)
    {
        using Kind = BplistReader::Kind;
        switch (o.kind) {
        case Kind::Null:
            return PlistValue();
        case Kind::Boolean:
            return PlistValue(o.count != 0);
        case Kind::Integer:
            return PlistValue(m_reader.integer(o));
        case Kind::Real:
            return PlistValue(m_reader.real(o));
        case Kind::Date:
            return PlistValue(PlistDate{m_reader.real(o)});
        case Kind::Data:
            // Copied out of the view so that the result does not depend on the reader's bytes.
            return PlistValue(m_reader.view(o).toByteArray());
        case Kind::Ascii:
        case Kind::Utf16:
            return PlistValue(m_reader.string(o));
        case Kind::Uid:
            return PlistValue(PlistUid{m_reader.uid(o)});
        case Kind::Array: {
            PlistArray items;
            items.reserve(size_t(o.count));
            for (quint64 i = 0; i < o.count; ++i) {
                const auto ref = m_reader.refAt(o, i);
                std::optional<PlistValue> item = ref ? decode(*ref, depth + 1) : std::nullopt;
                if (!item)
                    return std::nullopt;
                items.push_back(std::move(*item));
            }
            return PlistValue(std::move(items));
        }
        case Kind::Dictionary: {
            PlistDictionary dict;
            dict.reserve(qsizetype(o.count));
            for (quint64 i = 0; i < o.count; ++i) {
                const auto keyRef = m_reader.refAt(o, i);
                const auto valueRef = m_reader.refAt(o, o.count + i);
                BplistReader::Object k;
                // Keys are read directly and not through decode, so they use neither the memo nor
                // a depth level. Both text kinds are accepted here, unlike in find; any other kind
                // of key fails the tree.
                if (!keyRef || !valueRef || !m_reader.object(*keyRef, k)
                    || (k.kind != Kind::Ascii && k.kind != Kind::Utf16))
                    return std::nullopt;
                std::optional<PlistValue> value = decode(*valueRef, depth + 1);
                if (!value)
                    return std::nullopt;
                // Appended unchecked: a search per key would make hostile dictionaries quadratic.
                dict.append(m_reader.string(k), std::move(*value));
            }
            return PlistValue(std::move(dict));
        }
        }
        return std::nullopt;
    }

    const BplistReader &m_reader;
    // An element is meaningful only once its state is 2.
    std::vector<PlistValue> m_done;
    std::vector<quint8> m_state; // 0 not seen, 1 being decoded, 2 decoded
};

} // namespace

std::optional<PlistValue> BplistReader::value(quint64 ref) const
{
    if (ref >= m_objectCount)
        return std::nullopt;
    // Each call has its own decoder, so shared sub-trees are remembered within one call but
    // decoded again in the next.
    return TreeDecoder(*this).decode(ref, 0);
}

namespace bplist {

std::optional<PlistValue> read(const QByteArray &data)
{
    // The reader lives only for this call, which works because the decoded tree holds no views
    // into it.
    BplistReader reader(data);
    if (!reader.open())
        return std::nullopt;
    return reader.value(reader.topObject());
}

} // namespace bplist

} // namespace pinloft
