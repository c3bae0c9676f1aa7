#pragma once
// The objects of a binary property list ("bplist00") taken apart into tables of their own, the
// list's bytes read a window at a time in the order the objects lie in them: a large file never
// sits in memory whole, and the window's pages, used again and again, stay warm. Objects may lie
// in any order and share their bytes; every offset, length and reference is checked, so damaged
// input gives a failure, never a read outside the window or a table larger than the budget.
#include "platform/bplistreader.h"
#include "platform/warmblock.h"

#include <QByteArray>
#include <QByteArrayView>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace pinloft {

namespace regularfile {
class Opened;
}

// Where the bytes of a property list come from. The parts of a large list are read at once, on
// threads of their own.
class BplistSource
{
public:
    virtual ~BplistSource() = default;
    virtual qint64 size() const = 0;
    // n bytes at at into to; false when fewer could be had.
    virtual bool read(qint64 at, char *to, qsizetype n) = 0;
    // All the bytes where they lie, when they are in memory already; else null.
    virtual const char *inPlace() const { return nullptr; }
    // Whether what was read is what the source held throughout.
    virtual bool unchanged() const { return true; }
};

// Bytes in memory, read where they lie.
class BplistBytes final : public BplistSource
{
public:
    explicit BplistBytes(QByteArrayView bytes) : m_bytes(bytes) {}
    qint64 size() const override { return m_bytes.size(); }
    bool read(qint64 at, char *to, qsizetype n) override;
    const char *inPlace() const override { return m_bytes.data(); }

private:
    QByteArrayView m_bytes;
};

// A plain file held open (platform/regularfile.h).
class BplistFile final : public BplistSource
{
public:
    explicit BplistFile(regularfile::Opened &file) : m_file(file) {}
    qint64 size() const override;
    bool read(qint64 at, char *to, qsizetype n) override;
    bool unchanged() const override;

private:
    regularfile::Opened &m_file;
};

class BplistTable
{
public:
    using Kind = BplistReader::Kind;

    // One object. Texts, data and numbers: where their payload lies in their store (data()
    // for data, texts() for the rest, each as the list stores it) and how many bytes or
    // characters it has, or for numbers width, the payload's bytes; arrays and dictionaries:
    // where their references start in refs() and how many there are (dictionaries: entries,
    // keys first, then values); a Boolean's count is its value, a reference's pos its value
    // (kLargeUid for anything beyond 32 bits).
    struct Object {
        quint32 pos;
        quint32 count;
        Kind kind;
        quint8 width;
    };
    static constexpr quint32 kLargeUid = 0xFFFFFFFF;

    // The window's size when a caller gives none: small enough to stay in a processor's own
    // cache between its read and the objects taken from it (a megabyte took longer).
    static constexpr qsizetype kWindow = qsizetype(256) << 10;

    // Takes the list in source apart, reading it through a window of window bytes (unless
    // its bytes are in memory already). charge(bytes) is asked before memory beyond what the
    // source's size bounds is taken, and now and then with 0; when it answers false, reading
    // stops and fails. Several threads take a large list's parts at once.
    bool read(BplistSource &source, qsizetype window, const std::function<bool(quint64)> &charge);

    quint64 objectCount() const { return m_objectCount; }
    quint64 topObject() const { return m_top; }
    Object at(quint64 ref) const { return unpacked(m_objects[size_t(ref)]); }
    // As BplistReader names them, for code that walks either.
    bool object(quint64 ref, Object &out) const
    {
        if (ref >= m_objectCount)
            return false;
        out = at(ref);
        return true;
    }
    QByteArrayView view(const Object &o) const
    {
        return o.kind == Kind::Data ? QByteArrayView(m_data.constData() + o.pos, o.count) : ascii(o);
    }
    quint64 uid(const Object &o) const { return o.kind == Kind::Uid ? o.pos : 0; }
    // The value of object ref when it is a reference below kLargeUid, else kLargeUid: read for
    // every element of an archive's arrays.
    quint32 uidAt(quint64 ref) const
    {
        const Packed &p = m_objects[size_t(ref)];
        return (p.bits & 0xF) == quint32(Kind::Uid) ? p.pos : kLargeUid;
    }
    // Every reference was checked to name an existing object.
    const quint32 *refs(const Object &o) const { return m_refs + o.pos; }
    // The bytes of an ASCII text.
    QByteArrayView ascii(const Object &o) const
    {
        return o.kind == Kind::Ascii ? QByteArrayView(m_texts.constData() + o.pos, o.count) : QByteArrayView();
    }
    // In a dictionary, the reference of the value whose key is the ASCII text key.
    std::optional<quint64> find(const Object &dictionary, QByteArrayView key) const;

    // The stores, for their new owner; the tables are then let go.
    QByteArray takeData();
    QByteArray takeTexts();
    // The memory of the object table and the references, written through, for an array made
    // next; the table is empty after.
    WarmBlock takeTables();
    void release();

private:
    // An object as the table keeps it, in 8 bytes: a large document has about a million, and
    // their table is memory the load must clear and walk twice. bits holds the kind in its low
    // four bits, then the width (numbers and references have at most 16 bytes) and the count.
    // Objects of kLargeCount elements or more are rare: their kind reads kLarge, and pos names
    // their place in m_large.
    struct Packed {
        quint32 pos;
        quint32 bits;
    };
    static constexpr quint32 kLargeCount = quint32(1) << 23;
    static constexpr quint32 kLarge = 0xF;
    static_assert(quint32(Kind::Dictionary) < kLarge);
    Object unpacked(const Packed &p) const
    {
        const quint32 kind = p.bits & 0xF;
        if (kind == kLarge) [[unlikely]]
            return m_large[p.pos];
        return {p.pos, p.bits >> 9, Kind(kind), quint8((p.bits >> 4) & 0x1F)};
    }
    // In line: the parts pack every object they take.
    Packed packed(const Object &o)
    {
        if (o.count >= kLargeCount) [[unlikely]]
            return packedLarge(o);
        return {o.pos, quint32(o.kind) | quint32(o.width) << 4 | o.count << 9};
    }
    Packed packedLarge(const Object &o);

    struct Room;
    struct Cursor;
    struct Part;
    class Window;
    static bool claim(Part &part, int room, quint64 n);
    bool take(BplistSource &source, qsizetype window, const std::function<bool(quint64)> &charge);
    bool readOffsets(BplistSource &source, Window &head, qsizetype window, qint64 table, quint32 *offsets,
                     bool &ascending) const;
    bool takeApart(BplistSource &source, qsizetype window, Part &part, const quint32 *offsets,
                   const std::vector<quint32> &order, const std::function<bool(quint64)> &charge);
    [[gnu::always_inline]] inline bool takeObject(Window &window, quint32 offset, Part &part, Packed &into);

    // The object table, then the references, in one block.
    WarmBlock m_tables;
    Packed *m_objects = nullptr;
    // The objects of kLargeCount elements or more, which the parts add as they meet them.
    std::vector<Object> m_large;
    std::mutex m_largeLock;
    quint64 m_objectCount = 0;
    quint32 *m_refs = nullptr;
    QByteArray m_data;
    QByteArray m_texts;
    quint64 m_top = 0;
    qint64 m_objectsEnd = 0; // objects lie in [8, m_objectsEnd)
    qint64 m_offsetTable = 0;
    int m_offsetSize = 0;
    int m_refSize = 0;
};

} // namespace pinloft
