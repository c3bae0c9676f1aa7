#include "platform/bplistwriter.h"

#include "platform/largepages.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace pinloft {

namespace {

int widthFor(quint64 v)
{
    if (v <= 0xFF)
        return 1;
    if (v <= 0xFFFF)
        return 2;
    if (v <= 0xFFFFFFFFull)
        return 4;
    return 8;
}

int log2Width(int width)
{
    return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
}

void putUnsigned(uchar *p, quint64 v, int width)
{
    // Every offset and reference goes through here: the widths in use store at once.
    switch (width) {
    case 1:
        *p = uchar(v);
        return;
    case 2:
        qToBigEndian(quint16(v), p);
        return;
    case 4:
        qToBigEndian(quint32(v), p);
        return;
    case 8:
        qToBigEndian(v, p);
        return;
    default:
        for (int i = width - 1; i >= 0; --i) {
            p[i] = uchar(v);
            v >>= 8;
        }
    }
}

// The header of a counted object: kind nibble and count, with a following integer object
// for counts of 15 and more.
qsizetype headerSize(quint64 count)
{
    return count < 15 ? 1 : 2 + widthFor(count);
}

uchar *putHeader(uchar *p, uchar kind, quint64 count)
{
    if (count < 15) {
        *p++ = uchar(kind << 4 | count);
        return p;
    }
    *p++ = uchar(kind << 4 | 0xF);
    const int width = widthFor(count);
    *p++ = uchar(0x10 | log2Width(width));
    putUnsigned(p, count, width);
    return p + width;
}

} // namespace

// What one thread's last writer left behind.
struct BplistWriter::Spare {
    std::vector<Entry> objects;
    std::vector<Ref> refs;
    std::vector<Chunk> chunks;
    QByteArray output; // shared with whoever took the last output, until they let it go
};

BplistWriter::Spare &BplistWriter::spare()
{
    thread_local Spare buffers;
    return buffers;
}

BplistWriter::BplistWriter()
{
    Spare &s = spare();
    m_objects.swap(s.objects);
    m_refs.swap(s.refs);
    m_freeChunks.swap(s.chunks);
    m_objects.clear();
    m_refs.clear();
}

BplistWriter::~BplistWriter()
{
    // Only the larger set is kept, should writers of one thread overlap.
    Spare &s = spare();
    if (m_objects.capacity() > s.objects.capacity()) {
        s.objects.swap(m_objects);
        s.refs.swap(m_refs);
    }
    for (Chunk &c : m_chunks)
        m_freeChunks.push_back(std::move(c));
    std::sort(m_freeChunks.begin(), m_freeChunks.end(),
              [](const Chunk &a, const Chunk &b) { return a.size < b.size; });
    if (s.chunks.empty())
        s.chunks.swap(m_freeChunks);
}

uchar *BplistWriter::newLeaf(qsizetype n)
{
    // Leaves go into chunks that are never moved: no copying as the list grows. Chunks
    // double up to a limit, so that large documents get large chunks, backed by large pages.
    constexpr qsizetype kChunk = qsizetype(1) << 20;
    constexpr size_t kMaxDoublings = 5;
    if (m_chunks.empty() || m_chunkUsed + n > m_chunkSize) {
        const qsizetype wanted = std::max(kChunk << std::min(m_chunks.size(), kMaxDoublings), n);
        // The smallest spare chunk that is large enough, else a new one.
        const auto fit = std::lower_bound(m_freeChunks.begin(), m_freeChunks.end(), wanted,
                                          [](const Chunk &c, qsizetype size) { return c.size < size; });
        if (fit != m_freeChunks.end()) {
            m_chunks.push_back(std::move(*fit));
            m_freeChunks.erase(fit);
        } else {
            m_chunks.push_back({std::unique_ptr<uchar[]>(new uchar[size_t(wanted)]), wanted});
            if (size_t(wanted) >= kLargeBuffer)
                adviseLargePages(m_chunks.back().data.get(), size_t(wanted));
        }
        m_chunkSize = m_chunks.back().size;
        m_chunkUsed = 0;
    }
    uchar *p = m_chunks.back().data.get() + m_chunkUsed;
    reserveLarge(m_objects, 1);
    m_objects.push_back({Shape::Leaf, quint32(m_chunks.size() - 1), quint32(m_chunkUsed), quint32(n)});
    m_chunkUsed += n;
    return p;
}

void BplistWriter::expect(size_t objects, size_t references)
{
    reserveLarge(m_objects, objects);
    reserveLarge(m_refs, references);
}

BplistWriter::Ref BplistWriter::last() const
{
    return Ref(m_objects.size() - 1);
}

BplistWriter::Ref BplistWriter::addNull()
{
    *newLeaf(1) = 0x00;
    return last();
}

BplistWriter::Ref BplistWriter::addBool(bool value)
{
    *newLeaf(1) = value ? 0x09 : 0x08;
    return last();
}

BplistWriter::Ref BplistWriter::addInteger(qint64 value)
{
    const auto found = m_integers.constFind(value);
    if (found != m_integers.constEnd())
        return *found;
    // Readers take 1, 2 and 4 byte integers as unsigned and 8 byte ones as signed.
    const int width = value < 0 ? 8 : widthFor(quint64(value));
    uchar *p = newLeaf(1 + width);
    *p = uchar(0x10 | log2Width(width));
    putUnsigned(p + 1, quint64(value), width);
    const Ref ref = last();
    m_integers.insert(value, ref);
    return ref;
}

BplistWriter::Ref BplistWriter::addDouble(uchar marker, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    uchar *p = newLeaf(9);
    *p = marker;
    putUnsigned(p + 1, bits, 8);
    return last();
}

BplistWriter::Ref BplistWriter::addReal(double value)
{
    return addDouble(0x23, value);
}

BplistWriter::Ref BplistWriter::addDate(double secondsSince2001)
{
    return addDouble(0x33, secondsSince2001);
}

BplistWriter::Ref BplistWriter::addString(const QString &value)
{
    const auto found = m_strings.constFind(value);
    if (found != m_strings.constEnd())
        return *found;
    const Ref ref = addUnsharedString(value);
    m_strings.insert(value, ref);
    return ref;
}

BplistWriter::Ref BplistWriter::addUnsharedString(QStringView value)
{
    const qsizetype n = value.size();
    const char16_t *units = value.utf16();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = units[i] < 0x80;
    if (ascii) {
        uchar *p = putHeader(newLeaf(headerSize(quint64(n)) + n), 0x5, quint64(n));
        for (qsizetype i = 0; i < n; ++i)
            p[i] = uchar(units[i]);
    } else {
        uchar *p = putHeader(newLeaf(headerSize(quint64(n)) + 2 * n), 0x6, quint64(n));
        qToBigEndian<char16_t>(units, n, p);
    }
    return last();
}

BplistWriter::Ref BplistWriter::addBlob(uchar kind, QByteArrayView value)
{
    const quint64 n = quint64(value.size());
    uchar *p = putHeader(newLeaf(headerSize(n) + value.size()), kind, n);
    if (n)
        std::memcpy(p, value.data(), size_t(n));
    return last();
}

BplistWriter::Ref BplistWriter::addAscii(QByteArrayView value)
{
    return addBlob(0x5, value);
}

BplistWriter::Ref BplistWriter::addData(QByteArrayView value)
{
    return addBlob(0x4, value);
}

BplistWriter::Ref BplistWriter::addUid(quint64 value)
{
    const bool dense = value < (quint64(1) << 28);
    if (dense && value < m_uids.size() && m_uids[value] != 0)
        return m_uids[value] - 1;
    const int width = widthFor(value);
    uchar *p = newLeaf(1 + width);
    *p = uchar(0x80 | (width - 1));
    putUnsigned(p + 1, value, width);
    const Ref ref = last();
    if (dense) {
        if (value >= m_uids.size())
            m_uids.resize(size_t(value) + 1, 0);
        m_uids[value] = ref + 1;
    }
    return ref;
}

void BplistWriter::fill(Ref ref, Shape shape, std::span<const Ref> a, std::span<const Ref> b)
{
    Entry &e = m_objects[ref];
    e.shape = shape;
    e.chunk = 0;
    e.start = quint32(m_refs.size());
    e.length = quint32(a.size());
    reserveLarge(m_refs, a.size() + b.size());
    m_refs.insert(m_refs.end(), a.begin(), a.end());
    m_refs.insert(m_refs.end(), b.begin(), b.end());
}

BplistWriter::Ref BplistWriter::reserve()
{
    reserveLarge(m_objects, 1);
    m_objects.push_back({Shape::Array, 0, quint32(m_refs.size()), 0});
    return Ref(m_objects.size() - 1);
}

BplistWriter::Ref BplistWriter::addContainer(Shape shape, std::span<const Ref> a, std::span<const Ref> b)
{
    const Ref ref = reserve();
    fill(ref, shape, a, b);
    return ref;
}

BplistWriter::Ref BplistWriter::addArray(std::span<const Ref> items)
{
    return addContainer(Shape::Array, items, {});
}

BplistWriter::Ref BplistWriter::addDictionary(std::span<const Ref> keys, std::span<const Ref> values)
{
    Q_ASSERT(keys.size() == values.size());
    return addContainer(Shape::Dictionary, keys, values);
}

void BplistWriter::setArray(Ref ref, std::span<const Ref> items)
{
    fill(ref, Shape::Array, items, {});
}

void BplistWriter::setDictionary(Ref ref, std::span<const Ref> keys, std::span<const Ref> values)
{
    Q_ASSERT(keys.size() == values.size());
    fill(ref, Shape::Dictionary, keys, values);
}

QByteArray BplistWriter::finish(Ref top) const
{
    const quint64 n = m_objects.size();
    const int refSize = widthFor(n ? n - 1 : 0);
    auto sizeOf = [&](const Entry &e) -> quint64 {
        if (e.shape == Shape::Leaf)
            return e.length;
        const quint64 refs = e.shape == Shape::Dictionary ? 2 * quint64(e.length) : e.length;
        return quint64(headerSize(e.length)) + refs * quint64(refSize);
    };
    quint64 tableStart = 8;
    for (const Entry &e : m_objects)
        tableStart += sizeOf(e);
    const int offsetSize = widthFor(tableStart);
    const qsizetype size = qsizetype(tableStart + n * quint64(offsetSize) + 32);
    // A large output is written over the last one once nobody holds that any more (and
    // when it is not much larger, so that a small output never keeps a large buffer alive).
    constexpr qsizetype kReusedOutput = qsizetype(1) << 20;
    QByteArray &kept = spare().output;
    QByteArray out;
    uchar *begin = nullptr;
    if (size >= kReusedOutput && kept.isDetached() && kept.capacity() >= size && kept.capacity() / 2 <= size) {
        kept.resize(size);
        begin = reinterpret_cast<uchar *>(kept.data()); // before it is shared: no copy
        out = kept;
    } else {
        out = QByteArray(size, Qt::Uninitialized);
        begin = reinterpret_cast<uchar *>(out.data());
        if (size_t(size) >= kLargeBuffer)
            adviseLargePages(begin, size_t(size));
        if (size >= kReusedOutput)
            kept = out;
    }
    std::memcpy(begin, "bplist00", 8);
    uchar *w = begin + 8;
    uchar *offsets = begin + tableStart;
    for (const Entry &e : m_objects) {
        putUnsigned(offsets, quint64(w - begin), offsetSize);
        offsets += offsetSize;
        if (e.shape == Shape::Leaf) {
            std::memcpy(w, m_chunks[e.chunk].data.get() + e.start, e.length);
            w += e.length;
            continue;
        }
        w = putHeader(w, e.shape == Shape::Dictionary ? 0xD : 0xA, e.length);
        const quint32 refs = e.shape == Shape::Dictionary ? 2 * e.length : e.length;
        for (quint32 k = 0; k < refs; ++k) {
            putUnsigned(w, m_refs[e.start + k], refSize);
            w += refSize;
        }
    }
    std::memset(offsets, 0, 6);
    offsets[6] = uchar(offsetSize);
    offsets[7] = uchar(refSize);
    putUnsigned(offsets + 8, n, 8);
    putUnsigned(offsets + 16, top, 8);
    putUnsigned(offsets + 24, tableStart, 8);
    return out;
}

} // namespace pinloft

namespace pinloft::bplist {

namespace {

BplistWriter::Ref writeValue(BplistWriter &w, const PlistValue &v)
{
    switch (v.type()) {
    case PlistValue::Type::Null:
        return w.addNull();
    case PlistValue::Type::Integer:
        return w.addInteger(v.toInteger());
    case PlistValue::Type::Real:
        return w.addReal(v.toReal());
    case PlistValue::Type::Boolean:
        return w.addBool(v.toBool());
    case PlistValue::Type::Text:
        return w.addString(v.toText());
    case PlistValue::Type::Bytes:
        return w.addData(v.toBytes());
    case PlistValue::Type::Date:
        return w.addDate(v.toDate().seconds);
    case PlistValue::Type::Uid:
        return w.addUid(v.toUid().value);
    case PlistValue::Type::Array: {
        std::vector<BplistWriter::Ref> refs;
        refs.reserve(v.array().size());
        for (const PlistValue &item : v.array())
            refs.push_back(writeValue(w, item));
        return w.addArray(refs);
    }
    case PlistValue::Type::Dictionary: {
        std::vector<BplistWriter::Ref> keys, values;
        keys.reserve(size_t(v.dictionary().size()));
        values.reserve(size_t(v.dictionary().size()));
        for (const auto &[key, value] : v.dictionary()) {
            keys.push_back(w.addString(key));
            values.push_back(writeValue(w, value));
        }
        return w.addDictionary(keys, values);
    }
    }
    return w.addNull();
}

} // namespace

QByteArray write(const PlistValue &value)
{
    BplistWriter w;
    const BplistWriter::Ref top = writeValue(w, value);
    return w.finish(top);
}

} // namespace pinloft::bplist
