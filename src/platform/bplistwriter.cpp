#include "platform/bplistwriter.h"

#include "platform/largepages.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>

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

Q_ALWAYS_INLINE void putUnsigned(uchar *p, quint64 v, int width)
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

// The count of a counted object written by putHeader, and how many bytes its header takes.
struct Header {
    quint64 count;
    qsizetype size;
};

Header readHeader(const uchar *p)
{
    if ((*p & 0x0F) != 0xF)
        return {quint64(*p & 0x0F), 1};
    const int width = 1 << (p[1] & 0x0F);
    quint64 count = 0;
    for (int k = 0; k < width; ++k)
        count = count << 8 | p[2 + k];
    return {count, 2 + width};
}

} // namespace

// What one thread's last writer left behind.
struct BplistWriter::Spare {
    QByteArray output; // shared with whoever took the last output, until they let it go
    std::vector<quint64> offsets;
};

BplistWriter::Spare &BplistWriter::spare()
{
    thread_local Spare buffers;
    return buffers;
}

namespace {

constexpr uchar kAsciiKind = 0x5;
constexpr uchar kUtf16Kind = 0x6;
constexpr uchar kArrayKind = 0xA;
constexpr uchar kDictionaryKind = 0xD;
constexpr qsizetype kHeaderSize = 8;
// Outputs from this size on are handed out as the buffer they were written in; smaller ones
// (and ones that fill too little of a large buffer) are copied out, so that a small output
// never keeps a large buffer alive. A large one may fill as little as a quarter: the room a
// keyed archive expects is about twice what it writes, and the buffer has grown by doubling,
// while copying a document's archive out costs a pass over megabytes on every save.
constexpr qsizetype kHandedOut = qsizetype(1) << 20;
constexpr qsizetype kLeastFill = 4;

} // namespace

BplistWriter::BplistWriter()
{
    Spare &s = spare();
    if (s.output.isDetached()) {
        m_out.swap(s.output);
        m_out.resize(m_out.capacity()); // all of it is room again
    }
    m_offsets.swap(s.offsets);
    m_offsets.clear();
    if (m_out.size() < kHeaderSize)
        grow(kHeaderSize);
    m_data = reinterpret_cast<uchar *>(m_out.data());
    std::memcpy(m_data, "bplist00", kHeaderSize);
    m_used = kHeaderSize;
}

BplistWriter::~BplistWriter()
{
    if (m_sink)
        m_sink->moving();
    // The larger buffers are kept, should writers of one thread overlap; an output that its
    // taker still holds gives way to this one, which the next writer can reuse sooner.
    Spare &s = spare();
    if (m_offsets.capacity() > s.offsets.capacity())
        s.offsets.swap(m_offsets);
    if (!m_out.isNull() && (!s.output.isDetached() || m_out.size() > s.output.size()))
        s.output.swap(m_out);
}

void BplistWriter::grow(qsizetype needed)
{
    if (m_sink)
        m_sink->moving();
    // Doubling, so that a large output is copied a few times at most. A buffer that is
    // itself handed out (shared) is left to its holder.
    const qsizetype size = std::max({needed, 2 * m_out.size(), qsizetype(4096)});
    if (!m_out.isDetached()) {
        QByteArray fresh(size, Qt::Uninitialized);
        std::memcpy(fresh.data(), m_out.constData(), size_t(m_used));
        m_out.swap(fresh);
    } else {
        m_out.resize(size);
    }
    m_data = reinterpret_cast<uchar *>(m_out.data());
    if (size_t(size) >= kLargeBuffer)
        adviseLargePages(m_data, size_t(size));
}

void BplistWriter::setSink(BplistSink *sink, qsizetype stretch)
{
    if (m_sink && m_sink != sink)
        m_sink->moving();
    m_sink = sink;
    m_stretch = stretch;
    m_told = 0;
}

void BplistWriter::tell()
{
    if (!m_sink->written(m_told, QByteArrayView(m_out.constData() + m_told, m_used - m_told)))
        m_sink = nullptr;
    m_told = m_used;
}

// In line: every object added comes here, most of them a few bytes long.
Q_ALWAYS_INLINE uchar *BplistWriter::newObject(qsizetype n)
{
    // Everything written so far is whole objects; the one about to be added is not yet.
    if (m_sink && m_used - m_told >= m_stretch) [[unlikely]]
        tell();
    if (m_used + n > m_out.size()) [[unlikely]]
        grow(m_used + n);
    reserveLarge(m_offsets, 1);
    m_offsets.push_back(quint64(m_used));
    uchar *p = m_data + m_used;
    m_used += n;
    return p;
}

void BplistWriter::widen(int refSize)
{
    if (m_sink)
        m_sink->moving();
    // Every container written so far is rewritten with the new width; other objects are
    // copied as they are. Containers are told apart by their kind nibble, which no other
    // object of ours has. Where the buffer is this writer's alone and large enough, the objects
    // are rewritten into it from a copy of what is written: the width is mostly settled while
    // little is written, and a fresh buffer would be faulted in anew on every save.
    const uchar *current = reinterpret_cast<const uchar *>(m_out.constData());
    qsizetype size = m_used;
    for (size_t i = 0; i < m_offsets.size(); ++i) {
        const uchar *p = current + m_offsets[i];
        const uchar kind = *p >> 4;
        if (kind != kArrayKind && kind != kDictionaryKind)
            continue;
        const quint64 count = readHeader(p).count;
        const quint64 refs = kind == kDictionaryKind ? 2 * count : count;
        size += qsizetype(refs) * (refSize - m_refSize);
    }
    QByteArray written;
    if (!m_out.isDetached() || size > m_out.size()) {
        // The old buffer itself is read from; the objects go to a new one.
        written = std::exchange(m_out, QByteArray(std::max(size, m_out.size()), Qt::Uninitialized));
        if (size_t(m_out.size()) >= kLargeBuffer)
            adviseLargePages(m_out.data(), size_t(m_out.size()));
    } else {
        written = QByteArray(m_out.constData(), m_used);
    }
    const uchar *old = reinterpret_cast<const uchar *>(written.constData());
    m_data = reinterpret_cast<uchar *>(m_out.data());
    uchar *const start = m_data;
    uchar *w = start;
    std::memcpy(w, old, kHeaderSize);
    w += kHeaderSize;
    for (size_t i = 0; i < m_offsets.size(); ++i) {
        const uchar *p = old + m_offsets[i];
        const uchar *end = old + (i + 1 < m_offsets.size() ? qsizetype(m_offsets[i + 1]) : m_used);
        m_offsets[i] = quint64(w - start);
        const uchar kind = *p >> 4;
        if (kind != kArrayKind && kind != kDictionaryKind) {
            std::memcpy(w, p, size_t(end - p));
            w += end - p;
            continue;
        }
        const qsizetype header = readHeader(p).size;
        std::memcpy(w, p, size_t(header));
        w += header;
        for (const uchar *r = p + header; r < end; r += m_refSize) {
            quint64 ref = 0;
            for (int k = 0; k < m_refSize; ++k)
                ref = ref << 8 | r[k];
            putUnsigned(w, ref, refSize);
            w += refSize;
        }
    }
    m_used = w - start;
    m_refSize = refSize;
    m_told = 0; // every object may have moved
}

void BplistWriter::expect(size_t objects, size_t references, qsizetype bytes, std::optional<size_t> surely)
{
    reserveLarge(m_offsets, objects);
    // References take the width of the coming count now, while little is written.
    const size_t coming = surely.value_or(objects);
    const int refSize = widthFor(m_offsets.size() + coming - (coming ? 1 : 0));
    if (refSize > m_refSize)
        widen(refSize);
    const qsizetype room = m_used + qsizetype(references) * m_refSize + (bytes ? bytes : qsizetype(objects) * 4);
    if (room > m_out.size())
        grow(room);
}

BplistWriter::Ref BplistWriter::addNull()
{
    *newObject(1) = 0x00;
    return last();
}

BplistWriter::Ref BplistWriter::addBool(bool value)
{
    *newObject(1) = value ? 0x09 : 0x08;
    return last();
}

BplistWriter::Ref BplistWriter::addInteger(qint64 value)
{
    const auto found = m_integers.constFind(value);
    if (found != m_integers.constEnd())
        return *found;
    // Readers take 1, 2 and 4 byte integers as unsigned and 8 byte ones as signed.
    const int width = value < 0 ? 8 : widthFor(quint64(value));
    uchar *p = newObject(1 + width);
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
    uchar *p = newObject(9);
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

namespace {

bool isAscii(const char16_t *units, qsizetype n)
{
    return std::all_of(units, units + n, [](char16_t unit) { return unit < 0x80; });
}

// In line, with restrict, so that the compiler turns them into a few vector shuffles; Qt's
// are calls.
void putAscii(uchar *__restrict p, const char16_t *__restrict units, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        p[i] = uchar(units[i]);
}

void putUtf16(uchar *__restrict p, const char16_t *__restrict units, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const quint16 swapped = __builtin_bswap16(units[i]);
        std::memcpy(p + 2 * i, &swapped, 2);
    }
}

} // namespace

BplistWriter::Ref BplistWriter::addUnsharedString(QStringView value)
{
    const qsizetype n = value.size();
    const char16_t *units = value.utf16();
    if (isAscii(units, n))
        putAscii(putHeader(newObject(headerSize(quint64(n)) + n), kAsciiKind, quint64(n)), units, n);
    else
        putUtf16(putHeader(newObject(headerSize(quint64(n)) + 2 * n), kUtf16Kind, quint64(n)), units, n);
    return last();
}

bool BplistWriter::isString(Ref ref, QStringView value) const
{
    const uchar *p = reinterpret_cast<const uchar *>(m_out.constData()) + m_offsets[ref];
    const uchar kind = *p >> 4;
    if (kind != kAsciiKind && kind != kUtf16Kind)
        return false;
    const Header header = readHeader(p);
    if (header.count != quint64(value.size()))
        return false;
    p += header.size;
    const char16_t *units = value.utf16();
    if (kind == kAsciiKind)
        return std::equal(units, units + value.size(), p);
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (units[i] != qFromBigEndian<char16_t>(p + 2 * i))
            return false;
    }
    return true;
}

BplistWriter::Ref BplistWriter::addBlob(uchar kind, QByteArrayView value)
{
    const quint64 n = quint64(value.size());
    uchar *p = putHeader(newObject(headerSize(n) + value.size()), kind, n);
    if (n)
        std::memcpy(p, value.data(), size_t(n));
    return last();
}

BplistWriter::Ref BplistWriter::addAscii(QByteArrayView value)
{
    return addBlob(kAsciiKind, value);
}

BplistWriter::Ref BplistWriter::addData(QByteArrayView value)
{
    return addBlob(0x4, value);
}

BplistWriter::Ref BplistWriter::addNewUid(quint64 value)
{
    const bool dense = value < kDenseUids;
    const int width = widthFor(value);
    uchar *p = newObject(1 + width);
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

BplistWriter::Ref BplistWriter::addContainer(uchar kind, std::span<const Ref> a, std::span<const Ref> b)
{
    // The container's own number may need wider references than those written so far.
    const int refSize = widthFor(m_offsets.size());
    if (refSize > m_refSize)
        widen(refSize);
    const quint64 count = a.size();
    uchar *p = newObject(headerSize(count) + qsizetype(a.size() + b.size()) * m_refSize);
    p = putHeader(p, kind, count);
    // The width is chosen once per container, not per reference: the stores through p would
    // otherwise make the compiler read it again for every one.
    switch (m_refSize) {
    case 1:
        putRefs<1>(p, a, b);
        break;
    case 2:
        putRefs<2>(p, a, b);
        break;
    case 4:
        putRefs<4>(p, a, b);
        break;
    default:
        putRefs<8>(p, a, b);
        break;
    }
    return last();
}

namespace {

// Big-endian references; restrict lets the compiler store them a vector at a time, which it
// may not while the output could overlap the references.
template<int Width>
uchar *putRefRun(uchar *__restrict p, const BplistWriter::Ref *__restrict refs, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if constexpr (Width == 1)
            p[i] = uchar(refs[i]);
        else if constexpr (Width == 2)
            qToBigEndian(quint16(refs[i]), p + 2 * i);
        else if constexpr (Width == 4)
            qToBigEndian(quint32(refs[i]), p + 4 * i);
        else
            qToBigEndian(quint64(refs[i]), p + 8 * i);
    }
    return p + n * Width;
}

} // namespace

template<int Width>
void BplistWriter::putRefs(uchar *p, std::span<const Ref> a, std::span<const Ref> b) const
{
    Q_ASSERT(std::ranges::all_of(a, [&](Ref ref) { return ref < m_offsets.size(); }));
    Q_ASSERT(std::ranges::all_of(b, [&](Ref ref) { return ref < m_offsets.size(); }));
    p = putRefRun<Width>(p, a.data(), a.size());
    putRefRun<Width>(p, b.data(), b.size());
}

BplistWriter::Ref BplistWriter::addArray(std::span<const Ref> items)
{
    return addContainer(kArrayKind, items, {});
}

BplistWriter::Ref BplistWriter::addCopy(Ref earlier)
{
    const qsizetype at = qsizetype(m_offsets[earlier]);
    const qsizetype n = (earlier + 1 < m_offsets.size() ? qsizetype(m_offsets[earlier + 1]) : m_used) - at;
    uchar *p = newObject(n);
    std::memcpy(p, m_data + at, size_t(n)); // m_data as it is after newObject grew the buffer
    return last();
}

BplistWriter::Ref BplistWriter::addDictionary(std::span<const Ref> keys, std::span<const Ref> values)
{
    Q_ASSERT(keys.size() == values.size());
    return addContainer(kDictionaryKind, keys, values);
}

QByteArray BplistWriter::finish(Ref top)
{
    const quint64 n = m_offsets.size();
    // Wider references than the count needs come from an estimate that was too high.
    const int refSize = widthFor(n ? n - 1 : 0);
    if (refSize != m_refSize)
        widen(refSize);
    const quint64 tableStart = quint64(m_used);
    const int offsetSize = widthFor(tableStart);
    const qsizetype size = qsizetype(tableStart + n * quint64(offsetSize) + 32);
    if (size > m_out.size())
        grow(size);
    uchar *offsets = reinterpret_cast<uchar *>(m_out.data()) + tableStart;
    // The width chosen once for the whole table, not per offset.
    const auto putOffsets = [&]<int Width>() {
        const quint64 *__restrict from = m_offsets.data();
        uchar *__restrict to = offsets;
        for (size_t i = 0; i < n; ++i)
            putUnsigned(to + i * Width, from[i], Width);
        offsets += n * Width;
    };
    switch (offsetSize) {
    case 1:
        putOffsets.operator()<1>();
        break;
    case 2:
        putOffsets.operator()<2>();
        break;
    case 4:
        putOffsets.operator()<4>();
        break;
    default:
        putOffsets.operator()<8>();
        break;
    }
    std::memset(offsets, 0, 6);
    offsets[6] = uchar(offsetSize);
    offsets[7] = uchar(refSize);
    putUnsigned(offsets + 8, n, 8);
    putUnsigned(offsets + 16, top, 8);
    putUnsigned(offsets + 24, tableStart, 8);
    m_used = size;
    if (m_sink)
        tell();
    if (size < kHandedOut || size < m_out.size() / kLeastFill)
        return QByteArray(m_out.constData(), size);
    // Handed out while this writer's buffer stays shared with the thread's spare: the next
    // writer reuses it once the caller lets go.
    m_out.resize(size);
    return m_out;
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

// At most the objects, container references and bytes the value adds (shared ones counted
// each time), so that a long text's output is written into one buffer sized once.
struct Extent {
    size_t objects = 0;
    size_t references = 0;
    qsizetype bytes = 0;
};

void measure(const PlistValue &v, Extent &e)
{
    constexpr qsizetype kLongestHeader = 10;
    ++e.objects;
    switch (v.type()) {
    case PlistValue::Type::Null:
    case PlistValue::Type::Boolean:
        e.bytes += 1;
        return;
    case PlistValue::Type::Text:
        e.bytes += kLongestHeader + 2 * v.toText().size();
        return;
    case PlistValue::Type::Bytes:
        e.bytes += kLongestHeader + v.toBytes().size();
        return;
    case PlistValue::Type::Array:
        e.bytes += kLongestHeader;
        e.references += v.array().size();
        for (const PlistValue &item : v.array())
            measure(item, e);
        return;
    case PlistValue::Type::Dictionary:
        e.bytes += kLongestHeader;
        e.references += 2 * size_t(v.dictionary().size());
        for (const auto &[key, value] : v.dictionary()) {
            ++e.objects;
            e.bytes += kLongestHeader + 2 * key.size();
            measure(value, e);
        }
        return;
    default:
        e.bytes += 9;
        return;
    }
}

} // namespace

QByteArray write(const PlistValue &value)
{
    BplistWriter w;
    Extent e;
    measure(value, e);
    // The reference width is left to grow with the objects actually written (shared ones are
    // counted here each time); the room is for the widest references and offsets, and the
    // trailer.
    w.expect(0, 0, e.bytes + qsizetype(e.references) * 4 + qsizetype(e.objects) * 8 + 32);
    const BplistWriter::Ref top = writeValue(w, value);
    return w.finish(top);
}

} // namespace pinloft::bplist
