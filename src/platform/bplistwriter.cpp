#include "platform/bplistwriter.h"

#include <QtEndian>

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
    for (int i = width - 1; i >= 0; --i) {
        p[i] = uchar(v);
        v >>= 8;
    }
}

void appendUnsigned(QByteArray &out, quint64 v, int width)
{
    const qsizetype at = out.size();
    out.resize(at + width);
    putUnsigned(reinterpret_cast<uchar *>(out.data() + at), v, width);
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

void BplistWriter::appendHeader(QByteArray &out, uchar kind, quint64 count) const
{
    const qsizetype at = out.size();
    out.resize(at + headerSize(count));
    putHeader(reinterpret_cast<uchar *>(out.data() + at), kind, count);
}

BplistWriter::Ref BplistWriter::addLeaf(qsizetype start)
{
    m_objects.push_back({Shape::Leaf, quint32(start), quint32(m_leaves.size() - start)});
    return Ref(m_objects.size() - 1);
}

BplistWriter::Ref BplistWriter::addNull()
{
    const qsizetype start = m_leaves.size();
    m_leaves.append(char(0x00));
    return addLeaf(start);
}

BplistWriter::Ref BplistWriter::addBool(bool value)
{
    const qsizetype start = m_leaves.size();
    m_leaves.append(char(value ? 0x09 : 0x08));
    return addLeaf(start);
}

BplistWriter::Ref BplistWriter::addInteger(qint64 value)
{
    const auto found = m_integers.constFind(value);
    if (found != m_integers.constEnd())
        return *found;
    const qsizetype start = m_leaves.size();
    // Readers take 1, 2 and 4 byte integers as unsigned and 8 byte ones as signed.
    const int width = value < 0 ? 8 : widthFor(quint64(value));
    m_leaves.append(char(0x10 | log2Width(width)));
    appendUnsigned(m_leaves, quint64(value), width);
    const Ref ref = addLeaf(start);
    m_integers.insert(value, ref);
    return ref;
}

BplistWriter::Ref BplistWriter::addDouble(uchar marker, double value)
{
    const qsizetype start = m_leaves.size();
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    m_leaves.append(char(marker));
    appendUnsigned(m_leaves, bits, 8);
    return addLeaf(start);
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
    const qsizetype start = m_leaves.size();
    const qsizetype n = value.size();
    const char16_t *units = reinterpret_cast<const char16_t *>(value.utf16());
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = units[i] < 0x80;
    if (ascii) {
        appendHeader(m_leaves, 0x5, quint64(n));
        const qsizetype at = m_leaves.size();
        m_leaves.resize(at + n);
        char *p = m_leaves.data() + at;
        for (qsizetype i = 0; i < n; ++i)
            p[i] = char(units[i]);
    } else {
        appendHeader(m_leaves, 0x6, quint64(n));
        const qsizetype at = m_leaves.size();
        m_leaves.resize(at + 2 * n);
        qToBigEndian<char16_t>(units, n, m_leaves.data() + at);
    }
    const Ref ref = addLeaf(start);
    m_strings.insert(value, ref);
    return ref;
}

BplistWriter::Ref BplistWriter::addData(QByteArrayView value)
{
    const qsizetype start = m_leaves.size();
    appendHeader(m_leaves, 0x4, quint64(value.size()));
    m_leaves.append(value.data(), value.size());
    return addLeaf(start);
}

BplistWriter::Ref BplistWriter::addUid(quint64 value)
{
    const bool dense = value < (quint64(1) << 28);
    if (dense && value < m_uids.size() && m_uids[value] != 0)
        return m_uids[value] - 1;
    const qsizetype start = m_leaves.size();
    const int width = widthFor(value);
    m_leaves.append(char(0x80 | (width - 1)));
    appendUnsigned(m_leaves, value, width);
    const Ref ref = addLeaf(start);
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
    e.start = quint32(m_refs.size());
    e.length = quint32(a.size());
    m_refs.insert(m_refs.end(), a.begin(), a.end());
    m_refs.insert(m_refs.end(), b.begin(), b.end());
}

BplistWriter::Ref BplistWriter::reserve()
{
    m_objects.push_back({Shape::Array, quint32(m_refs.size()), 0});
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
    // First pass: where each object starts.
    std::vector<quint64> offsets(n);
    quint64 pos = 8;
    for (quint64 i = 0; i < n; ++i) {
        offsets[i] = pos;
        const Entry &e = m_objects[i];
        if (e.shape == Shape::Leaf) {
            pos += e.length;
        } else {
            const quint64 refs = e.shape == Shape::Dictionary ? 2 * quint64(e.length) : e.length;
            pos += quint64(headerSize(e.length)) + refs * quint64(refSize);
        }
    }
    const quint64 tableStart = pos;
    const int offsetSize = widthFor(tableStart);
    QByteArray out(qsizetype(tableStart + n * quint64(offsetSize) + 32), Qt::Uninitialized);
    uchar *p = reinterpret_cast<uchar *>(out.data());
    std::memcpy(p, "bplist00", 8);
    const uchar *leaves = reinterpret_cast<const uchar *>(m_leaves.constData());
    uchar *w = p + 8;
    for (quint64 i = 0; i < n; ++i) {
        const Entry &e = m_objects[i];
        if (e.shape == Shape::Leaf) {
            std::memcpy(w, leaves + e.start, e.length);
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
    for (quint64 i = 0; i < n; ++i) {
        putUnsigned(w, offsets[i], offsetSize);
        w += offsetSize;
    }
    std::memset(w, 0, 6);
    w[6] = uchar(offsetSize);
    w[7] = uchar(refSize);
    putUnsigned(w + 8, n, 8);
    putUnsigned(w + 16, top, 8);
    putUnsigned(w + 24, tableStart, 8);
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
