#pragma once
// Cocoa keyed archives (NSKeyedArchiver / NSKeyedUnarchiver): an object graph kept in a
// property list with "$archiver", "$version", "$top" and "$objects", objects referring to
// each other by archive references (UIDs) and naming their class through "$class".
//
// Writing: arrays become NSMutableArray, dictionaries NSMutableDictionary, dates NSDate;
// text, bytes, numbers and Booleans are stored directly, as Cocoa stores NSString, NSData and
// NSNumber. Equal texts and numbers are stored once. Reading accepts binary and XML property lists, the wrapper
// forms ("NS.string", "NS.data", "NS.time") and only the classes it can represent.
#include "platform/bplistreader.h"
#include "platform/bplisttable.h"
#include "platform/bplistwriter.h"
#include "platform/largepages.h"
#include "platform/plistvalue.h"
#include "platform/uniquetable.h"
#include "platform/warmblock.h"

#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace pinloft {

// Builds an archive object by object, for writers that stream large record arrays without
// building a value tree first. Objects are named by their archive reference.
class KeyedArchiver
{
public:
    using Uid = quint32;
    static constexpr Uid kNil = 0;

    // An archiver takes the tables that the thread's last archiver left (see BplistWriter) and
    // leaves its own for the next one.
    KeyedArchiver();
    ~KeyedArchiver();
    KeyedArchiver(const KeyedArchiver &) = delete;
    KeyedArchiver &operator=(const KeyedArchiver &) = delete;

    Uid text(const QString &value);
    // The same for a text announced by expectText, which gave hash.
    Uid text(const QString &value, size_t hash);
    // The decimal text of n ("-15"), without making a string first.
    // Inline for the small numbers met before, most of a document's coordinates and sizes.
    Uid decimal(qint64 n)
    {
        if (n >= 0 && n < kSmallDecimals && !m_smallDecimals.empty() && m_smallDecimals[size_t(n)] != kNil)
            return m_smallDecimals[size_t(n)];
        return newDecimal(n);
    }
    // Look-ahead for a caller that knows its next values, so that a large document's look-ups
    // need not each wait on memory: fetchText starts bringing in a text's characters, and a few
    // values later expectText hashes them and starts fetching the table entry where the text
    // will be looked up; it gives the hash for text(). expectDecimal does the same for a number
    // outside the small ones' table, which stays in the cache.
    // They are always inlined: GCC takes a prefetch for no effect at all, so it would drop the
    // calls of a function that does nothing else.
    Q_ALWAYS_INLINE static void fetchText(QStringView value) { __builtin_prefetch(value.data()); }
    Q_ALWAYS_INLINE size_t expectText(QStringView value) const
    {
        const size_t hash = TextTable::hashOf(value);
        m_texts.prefetch(hash);
        return hash;
    }
    Q_ALWAYS_INLINE void expectDecimal(qint64 n) const
    {
        if (n < 0 || n >= kSmallDecimals)
            m_decimals.prefetch(n);
    }
    Uid integer(qint64 value);
    Uid bytes(QByteArrayView value);
    // A whole value tree; nullopt when it holds archive references or nests too deeply.
    std::optional<Uid> value(const PlistValue &v);

    // Containers take their place first and their elements afterwards, so that the root
    // can be object 1 as in Cocoa's archives.
    Uid reserve();
    // Makes room for count more dictionaries of at most fields entries each.
    void expectDictionaries(size_t count, size_t fields);
    void setArray(Uid container, std::span<const Uid> items);
    void setDictionary(Uid container, std::span<const Uid> keys, std::span<const Uid> values);

    QByteArray finish(Uid root);
    // The output told to the sink while it is made (BplistWriter::setSink).
    void setSink(BplistSink *sink, qsizetype stretch) { m_w.setSink(sink, stretch); }

private:
    // Coordinates, sizes and flags are mostly small: a table by value finds them without hashing.
    static constexpr qint64 kSmallDecimals = 65536;
    Uid newDecimal(qint64 n);

    struct Spare;
    static Spare &spare();
    Uid add(BplistWriter::Ref ref)
    {
        reserveLarge(m_objects, 1);
        m_objects.push_back(ref);
        return Uid(m_objects.size() - 1);
    }
    // Makes the class entry of slot, which is empty: the class of each kind of container is
    // looked at first, as every archived container names it.
    Uid classUid(Uid &slot, std::initializer_list<const char *> chain);
    Uid arrayClass();
    Uid dictionaryClass();
    Uid dateClass();
    std::optional<Uid> encode(const PlistValue &v, int depth);

    BplistWriter m_w;
    std::vector<BplistWriter::Ref> m_objects; // "$objects": the object of each reference
    std::vector<BplistWriter::Ref> m_refs;    // scratch for element references
    std::vector<Uid> m_lastKeys;              // the keys of the last dictionary
    BplistWriter::Ref m_lastKeyArray = 0;     // and their array, 0 before the first
    TextTable m_texts;
    IntegerTable m_integers;
    IntegerTable m_decimals;
    std::vector<Uid> m_smallDecimals; // by value, below kSmallDecimals
    std::vector<quint16> m_smallMade; // the entries of it that were made
    BplistWriter::Ref m_class = 0;
    BplistWriter::Ref m_nsObjects = 0;
    BplistWriter::Ref m_nsKeys = 0;
    Uid m_arrayClass = 0;
    Uid m_dictionaryClass = 0;
    Uid m_dateClass = 0;
};

namespace keyedarchive {

// The archive of root as binary property list bytes; nullopt when the tree holds archive
// references (PlistUid), which have no object form.
std::optional<QByteArray> write(const PlistValue &root);

} // namespace keyedarchive

class KeyedUnarchiver;

// A decoded archive object, valid while its KeyedUnarchiver lives. Asking an object of the
// wrong kind gives empty answers.
class ArchivedObject
{
public:
    enum class Kind : quint8 { Invalid, Null, Text, Integer, Real, Boolean, Bytes, Date, Array, Dictionary };

    ArchivedObject() = default;
    inline Kind kind() const;
    bool isValid() const { return kind() != Kind::Invalid; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isText() const { return kind() == Kind::Text; }
    quint32 uid() const { return m_uid; }

    // Arrays and dictionaries: their element count; at() an array element, keyAt / valueAt a
    // dictionary entry. Out of range gives an invalid object.
    inline qsizetype count() const;
    inline ArchivedObject at(qsizetype i) const;
    inline ArchivedObject keyAt(qsizetype i) const;
    inline ArchivedObject valueAt(qsizetype i) const;
    // A dictionary's key and value references, for readers that walk many records; empty
    // for anything else.
    inline std::span<const quint32> keyUids() const;
    inline std::span<const quint32> valueUids() const;
    // The value under the text key; invalid when missing.
    ArchivedObject value(QStringView key) const;

    QString toText() const;
    // The same, a short text made in arena (platform/textarena.h).
    QString toText(TextArena &arena) const;
    // The text's bytes when it is stored as ASCII (no copy), else empty.
    inline QByteArrayView asciiView() const;
    // The value of a text that is a plain decimal number (an optional minus and up to nine
    // digits), read once when the archive was decoded; false for anything else.
    inline bool decimal(qint64 &out) const;
    qint64 toInteger() const; // numbers and Booleans
    double toReal() const;
    bool toBool() const;
    QByteArray toBytes() const;
    // The same bytes without a copy of their own: a part of the archive's store of byte
    // objects, which it keeps for as long as any such part lives, archive gone or not.
    // Charged to the budget as toBytes is.
    QByteArray sharedBytes() const;
    // A byte object's bytes where they lie in the archive's store (no copy), else empty;
    // charged to the budget as toBytes is.
    QByteArrayView bytesView() const;
    PlistDate toDate() const;

    // The object tree as a value; nullopt for cycles or nesting beyond a sane depth.
    std::optional<PlistValue> toValue() const;

private:
    friend class KeyedUnarchiver;
    ArchivedObject(const KeyedUnarchiver *archive, quint32 uid) : m_archive(archive), m_uid(uid) {}

    const KeyedUnarchiver *m_archive = nullptr;
    quint32 m_uid = 0;
};

class KeyedUnarchiver
{
public:
    // The object and reference tables go to the thread's next archive: their pages are touched already, so
    // loading a large document again does not pay a page fault per 4 KB of them.
    ~KeyedUnarchiver();
    KeyedUnarchiver(const KeyedUnarchiver &) = delete;
    KeyedUnarchiver &operator=(const KeyedUnarchiver &) = delete;

    // XML archives larger than this are refused before they are parsed: the XML form takes
    // several times the room of the binary one, and no archive of ours comes near it.
    static constexpr qsizetype kMaxXmlSize = qsizetype(64) << 20;

    // The archive in data (a binary or XML property list); null when the data is not a sound
    // keyed archive of the known classes, when decoding it alone would exceed the budget
    // below, or when stop was set meanwhile (from another thread). stop, when given, must
    // outlive the archive. The archive keeps nothing of data: it copies the values' payloads
    // out into storage of its own as it takes the objects apart.
    static std::shared_ptr<const KeyedUnarchiver> read(const QByteArray &data,
                                                       const std::atomic<bool> *stop = nullptr);
    // The same for the binary archive in source, read through a window of window bytes.
    static std::shared_ptr<const KeyedUnarchiver> read(BplistSource &source, const std::atomic<bool> *stop = nullptr,
                                                       qsizetype window = BplistTable::kWindow);

    // The text reached from the root through the given array positions (root[i][j]...),
    // read from a binary archive without decoding anything else: the quick look at a
    // file's format tag before it is opened. XML archives are decoded whole. nullopt when
    // the path leads to anything but a text, or the archive is not sound along it.
    static std::optional<QString> peekText(const QByteArray &data, std::initializer_list<quint32> positions);
    // The same for the binary archive in source, of which only the objects on the path are read.
    static std::optional<QString> peekText(BplistSource &source, std::initializer_list<quint32> positions);

    ArchivedObject root() const { return ArchivedObject(this, m_root); }
    quint32 objectCount() const { return m_objectCount; }
    ArchivedObject object(quint32 uid) const
    {
        return uid < m_objectCount ? ArchivedObject(this, uid) : ArchivedObject();
    }

    // What may be built from the archive. Archives may share an object among any number of
    // references, and every use of a shared object makes memory of its own (a record, a copy
    // of its bytes), so a small file could ask for gigabytes. Decoding and every reader charge
    // what they are about to build (in bytes) before they make room for it, against a budget
    // of kBudgetPerByte times the file's size, at least kBudgetFloor and at most kBudgetCap.
    // Once the budget is spent (or stop was set) every charge fails and exhausted() is true:
    // the archive is then to be taken as damaged.
    static constexpr quint64 kBudgetPerByte = 64;
    static constexpr quint64 kBudgetFloor = quint64(64) << 20;
    static constexpr quint64 kBudgetCap = quint64(4) << 30;
    static quint64 budgetFor(qsizetype fileSize);
    bool charge(quint64 bytes) const;
    bool exhausted() const { return m_exhausted.load(std::memory_order_relaxed); }

    // Room for an array of capacity elements of T, none made yet, for what is built from the
    // archive: the first caller's in the memory of the property list's tables, which decoding
    // wrote and left (platform/warmblock.h), and warm tells so; fresh for the others.
    template<class T>
    QArrayDataPointer<T> newArray(qsizetype capacity, bool &warm) const
    {
        warm = !m_tablesTaken.exchange(true, std::memory_order_relaxed) && m_tables;
        return warm ? m_tables.toArray<T>(capacity) : QArrayDataPointer<T>(QTypedArrayData<T>::allocate(capacity));
    }

private:
    friend class ArchivedObject;
    static constexpr size_t kCacheLine = 64;
    KeyedUnarchiver(quint64 budget, const std::atomic<bool> *stop);
    using TableObject = BplistTable::Object;
    struct Stretch;
    bool decode(BplistSource &source, qsizetype window);
    bool decodeStretch(Stretch &s);
    bool readStretchUids(const Stretch &s);
    bool decodeObject(quint32 uid, quint64 ref, Stretch &s);
    int classOf(quint64 uid);
    int archiveKey(quint64 ref);
    bool listUids(quint64 arrayRef, quint32 &count, Stretch &s);
    bool listUids(const TableObject &array, quint32 &count, Stretch &s);

    // One decoded object: its kind; for text, numbers and bytes where their payload lies in
    // the archive's own copy of the payloads (so reading them needs no second look-up); for
    // containers where their references start in m_children (dictionaries: keys, then
    // values) and how many there are. Texts that are short decimal numbers also carry their
    // value: records hold most numbers as such texts, and reading them here, while the pass
    // over the data has them at hand, spares the record readers a look into the data for
    // every number. No initial values: the decoding threads write every entry, so that they
    // are the first to touch the table's fresh pages and share out the kernel's clearing of them.
    struct Entry {
        ArchivedObject::Kind kind;
        BplistReader::Kind raw;
        quint8 width;
        bool isDecimal;
        quint32 count;
        quint32 pos;
        union {
            qint32 decimal;   // texts
            quint32 valuePos; // dictionaries: where their value references start (keys: pos)
        };
    };
    void setPayload(Entry &e, const TableObject &o) const
    {
        e.raw = o.kind;
        e.width = o.width;
        e.count = o.count;
        e.pos = o.pos;
        e.isDecimal = o.kind == BplistReader::Kind::Ascii && readDecimal(m_table.ascii(o), e.decimal);
    }
    bool listKeyUids(quint64 arrayRef, Entry &e, Stretch &s);
    static bool readDecimal(QByteArrayView text, qint32 &out);
    BplistReader::Object payload(quint32 uid) const;

    struct Spare;
    static Spare &spare();

    // The property list's objects while they are decoded.
    BplistTable m_table;
    // Once decoded, the payloads of every value but bytes, where the entries' positions point.
    BplistReader m_reader{QByteArray()};
    // The payloads of byte objects, apart from the rest: records keep parts of it as their
    // styled text long after the archive is gone (sharedBytes), and they need not keep the
    // texts and numbers with it. Mutable for the count of its holders, which each part raises.
    mutable QByteArray m_kept;
    // The property list's object table and references once decoded, for the first array built
    // (newArray); let go with the archive when no array takes them.
    mutable WarmBlock m_tables;
    mutable std::atomic<bool> m_tablesTaken{false};
    TableObject m_objectsArray;
    std::unique_ptr<Entry[]> m_objects;
    quint32 m_objectCount = 0;
    size_t m_objectCapacity = 0;
    std::unique_ptr<quint32[]> m_children;
    size_t m_childCapacity = 0;
    // Tables of a byte an object: 0 while its answer is unknown, else the answer plus 2. Taken
    // zeroed from calloc: a document names a few classes and keys, so nearly all of a table is
    // never written, and the kernel clears no page that is never written.
    struct FreeAnswers {
        void operator()(qint8 *p) const { std::free(p); }
    };
    using Answers = std::unique_ptr<qint8[], FreeAnswers>;
    static Answers unknownAnswers(size_t count);
    // By reference: the kind a class entry gives, -1 for none. This and the next table are
    // shared by the threads that decode a large archive; each slot only ever goes from
    // unknown to the one answer its object gives, so they are read and written as atomics.
    Answers m_classes;
    // By property-list object: which archive key a dictionary key is, so that each key
    // string is compared once per archive.
    Answers m_keyIds;
    quint32 m_root = 0;
    // What the threads have taken of the budget (see charge) has a cache line of its own, so
    // that what every charge reads is not lost to another thread's taking.
    alignas(kCacheLine) mutable std::atomic<quint64> m_spent{0};
    alignas(kCacheLine) mutable std::atomic<bool> m_exhausted{false};
    const quint64 m_serial; // tells the archives apart for the threads' credit
    const quint64 m_budget;
    const std::atomic<bool> *m_stop;
};

// The accessors that record readers call for every value, inline.

ArchivedObject::Kind ArchivedObject::kind() const
{
    return m_archive ? m_archive->m_objects[m_uid].kind : Kind::Invalid;
}

qsizetype ArchivedObject::count() const
{
    const Kind k = kind();
    return k == Kind::Array || k == Kind::Dictionary ? m_archive->m_objects[m_uid].count : 0;
}

ArchivedObject ArchivedObject::at(qsizetype i) const
{
    if (!isArray() || i < 0 || i >= count())
        return {};
    return ArchivedObject(m_archive, m_archive->m_children[m_archive->m_objects[m_uid].pos + size_t(i)]);
}

ArchivedObject ArchivedObject::keyAt(qsizetype i) const
{
    const std::span<const quint32> keys = keyUids();
    return i >= 0 && size_t(i) < keys.size() ? ArchivedObject(m_archive, keys[size_t(i)]) : ArchivedObject();
}

ArchivedObject ArchivedObject::valueAt(qsizetype i) const
{
    const std::span<const quint32> values = valueUids();
    return i >= 0 && size_t(i) < values.size() ? ArchivedObject(m_archive, values[size_t(i)]) : ArchivedObject();
}

std::span<const quint32> ArchivedObject::keyUids() const
{
    if (!isDictionary())
        return {};
    const auto &e = m_archive->m_objects[m_uid];
    return {m_archive->m_children.get() + e.pos, e.count};
}

std::span<const quint32> ArchivedObject::valueUids() const
{
    if (!isDictionary())
        return {};
    const auto &e = m_archive->m_objects[m_uid];
    return {m_archive->m_children.get() + e.valuePos, e.count};
}

QByteArrayView ArchivedObject::asciiView() const
{
    if (!isText())
        return {};
    const auto &e = m_archive->m_objects[m_uid];
    if (e.raw != BplistReader::Kind::Ascii)
        return {};
    return QByteArrayView(m_archive->m_reader.bytes().constData() + e.pos, qsizetype(e.count));
}

bool ArchivedObject::decimal(qint64 &out) const
{
    if (!m_archive)
        return false;
    const auto &e = m_archive->m_objects[m_uid];
    if (!e.isDecimal || e.kind != Kind::Text)
        return false;
    out = e.decimal;
    return true;
}

} // namespace pinloft
