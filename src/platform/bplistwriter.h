#pragma once
// Writer of binary property lists ("bplist00"). Objects are added one by one and named by
// the reference that each add returns; containers list references of objects added before
// them. The smallest reference and offset widths are chosen.
#include "platform/plistvalue.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace pinloft {

// Told of a writer's output while it is being made, so that it can go on its way (to a file)
// meanwhile: the bytes from offset on, which take the place of whatever it was told from
// there before. Widening the references rewrites what was written, so it is told again.
// The bytes lie in the writer's own buffer, and stay there unchanged until it calls moving():
// a sink may read them on another thread until then, and keeps a copy of what it still needs.
class BplistSink
{
public:
    virtual ~BplistSink() = default;
    virtual bool written(qsizetype offset, QByteArrayView bytes) = 0;
    // The writer is about to move, rewrite or let go of what it told; a sink that copies what
    // it is told needs nothing here.
    virtual void moving() {}
};

class BplistWriter
{
public:
    using Ref = quint32;

    // Objects are written straight into the output as they are added, references at the width
    // that the object count needs; when the count outgrows that width, what was written is
    // widened once (rarely more than a small start of the output). A writer takes the output
    // buffer that the thread's last writer left, once its caller let go of it (its pages are
    // touched already, so a save of a large document does not pay a page fault per 4 KB on
    // every save).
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
    // Equal references share one object. Inline: a keyed archive's dictionaries name mostly
    // references added before, hundreds of thousands of times in a large document.
    Ref addUid(quint64 value)
    {
        if (value < m_uids.size() && m_uids[size_t(value)] != 0)
            return m_uids[size_t(value)] - 1;
        return addNewUid(value);
    }
    // Containers list objects added before them.
    Ref addArray(std::span<const Ref> items);
    // An object of the same bytes as an earlier one, for a container repeated as it is.
    Ref addCopy(Ref earlier);
    // keys and values have the same length.
    Ref addDictionary(std::span<const Ref> keys, std::span<const Ref> values);

    // Makes room for at most that many more objects and container references, sparing the
    // copies of growing one step at a time; bytes, when known, is the room the objects and the
    // offset table take (else about four bytes an object). References take at once the width
    // of the objects that will surely come (all of them when not told): widening what was
    // written is a pass over it, and so is narrowing it again when the count stays below.
    void expect(size_t objects, size_t references, qsizetype bytes = 0, std::optional<size_t> surely = std::nullopt);

    // Tells the sink of each stretch of at least that many bytes once its objects are whole,
    // and of the rest at finish. A sink that answers false is told nothing more.
    void setSink(BplistSink *sink, qsizetype stretch);

    quint64 objectCount() const { return m_offsets.size(); }
    // Whether object ref is a string of value's text.
    bool isString(Ref ref, QStringView value) const;
    // The property list with top as its top object. The writer is spent afterwards.
    QByteArray finish(Ref top);

private:
    struct Spare;
    static Spare &spare();

    // Room for n more bytes of the object about to be added; records where it starts.
    uchar *newObject(qsizetype n);
    // Tells the sink of what it was not told yet.
    void tell();
    Ref last() const { return Ref(m_offsets.size() - 1); }
    Ref addDouble(uchar marker, double value);
    Ref addBlob(uchar kind, QByteArrayView value);
    Ref addContainer(uchar kind, std::span<const Ref> a, std::span<const Ref> b);
    template<int Width>
    void putRefs(uchar *p, std::span<const Ref> a, std::span<const Ref> b) const;
    Ref addNewUid(quint64 value);
    // Makes references refSize bytes wide, rewriting the containers written so far.
    void widen(int refSize);
    void grow(qsizetype needed);

    QByteArray m_out;       // its size is the room; m_used bytes are written
    uchar *m_data = nullptr; // m_out's bytes, which are this writer's alone while it writes
    qsizetype m_used = 0;
    std::vector<quint64> m_offsets; // where each object starts in m_out
    int m_refSize = 1;
    QHash<QString, Ref> m_strings;
    QHash<qint64, Ref> m_integers;
    // By value, for the dense references of keyed archives: one more than the object's
    // reference, 0 where none was added. Only values below kDenseUids are kept.
    static constexpr quint64 kDenseUids = quint64(1) << 28;
    std::vector<Ref> m_uids;
    BplistSink *m_sink = nullptr;
    qsizetype m_stretch = 0;
    qsizetype m_told = 0; // the sink holds m_out up to here
};

namespace bplist {

// The value as a binary property list; equal strings share one object.
QByteArray write(const PlistValue &value);

} // namespace bplist

} // namespace pinloft
