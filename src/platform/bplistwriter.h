#pragma once
// Writer of binary property lists ("bplist00"). Objects are added one by one and named by
// the reference that each add returns; containers list references of objects added before
// or after them. finish() lays everything out in one linear pass, choosing the smallest
// reference and offset widths.
#include "platform/plistvalue.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <span>
#include <vector>

namespace pinloft {

class BplistWriter
{
public:
    using Ref = quint32;

    // A writer takes the large buffers that the thread's last writer left (their pages are
    // touched already, so a save of a large document does not pay a page fault per 4 KB on
    // every save) and leaves its own for the next one.
    BplistWriter();
    ~BplistWriter();
    BplistWriter(const BplistWriter &) = delete;
    BplistWriter &operator=(const BplistWriter &) = delete;

    Ref addNull();
    Ref addBool(bool value);
    Ref addInteger(qint64 value); // equal integers share one object
    Ref addReal(double value);
    Ref addDate(double secondsSince2001);
    Ref addString(const QString &value); // equal strings share one object
    Ref addUnsharedString(QStringView value); // for callers that share texts themselves
    Ref addAscii(QByteArrayView value);       // not shared
    Ref addData(QByteArrayView value);
    Ref addUid(quint64 value); // equal references share one object
    Ref addArray(std::span<const Ref> items);
    // keys and values have the same length.
    Ref addDictionary(std::span<const Ref> keys, std::span<const Ref> values);

    // Makes a container whose references are given later with setArray / setDictionary, so
    // that it can be added before its elements.
    Ref reserve();
    void setArray(Ref ref, std::span<const Ref> items);
    void setDictionary(Ref ref, std::span<const Ref> keys, std::span<const Ref> values);

    // Makes room for that many more objects and container references, sparing the copies of
    // growing one step at a time.
    void expect(size_t objects, size_t references);

    quint64 objectCount() const { return m_objects.size(); }
    QByteArray finish(Ref top) const;

private:
    enum class Shape : quint8 { Leaf, Array, Dictionary };
    struct Entry {
        Shape shape;
        quint32 chunk;  // leaves: which chunk
        quint32 start;  // in the chunk for leaves, in m_refs for containers
        quint32 length; // bytes for leaves, references for containers
    };

    struct Chunk {
        std::unique_ptr<uchar[]> data;
        qsizetype size = 0;
    };
    struct Spare;
    static Spare &spare();

    uchar *newLeaf(qsizetype n);
    Ref last() const;
    Ref addDouble(uchar marker, double value);
    Ref addBlob(uchar kind, QByteArrayView value);
    Ref addContainer(Shape shape, std::span<const Ref> a, std::span<const Ref> b);
    void fill(Ref ref, Shape shape, std::span<const Ref> a, std::span<const Ref> b);

    std::vector<Entry> m_objects;
    std::vector<Chunk> m_chunks;
    std::vector<Chunk> m_freeChunks; // left by an earlier writer, largest last
    qsizetype m_chunkSize = 0;
    qsizetype m_chunkUsed = 0;
    std::vector<Ref> m_refs;
    QHash<QString, Ref> m_strings;
    QHash<qint64, Ref> m_integers;
    std::vector<Ref> m_uids; // by value, for the dense references of keyed archives
};

namespace bplist {

// The value as a binary property list; equal strings share one object.
QByteArray write(const PlistValue &value);

} // namespace bplist

} // namespace pinloft
