#include "platform/bplistpeek.h"
#include "platform/bplistwriter.h"
#include "platform/keyedarchive.h"
#include "platform/parallel.h"
#include "platform/xmlplistreader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace pinloft {

namespace {

using Kind = ArchivedObject::Kind;
using Object = BplistReader::Object;
constexpr int kMaxDepth = 512;

// What each class we can represent decodes to; any other class makes the archive unreadable.
int kindOfClass(QByteArrayView name)
{
    static const struct {
        const char *name;
        Kind kind;
    } known[] = {
        {"NSMutableArray", Kind::Array},       {"NSArray", Kind::Array},
        {"NSMutableDictionary", Kind::Dictionary}, {"NSDictionary", Kind::Dictionary},
        {"NSMutableString", Kind::Text},       {"NSString", Kind::Text},
        {"NSMutableData", Kind::Bytes},        {"NSData", Kind::Bytes},
        {"NSDate", Kind::Date},
    };
    for (const auto &k : known) {
        if (name == QByteArrayView(k.name))
            return int(k.kind);
    }
    return -1;
}

// The budget a thread takes from an archive's at once and then spends on its own: several
// threads build records from one archive, charging for nearly every value, and a shared sum
// raised on each charge kept them waiting on each other. What threads hold unspent is at most
// this each, against a budget of 64 MB or more.
constexpr quint64 kCredit = quint64(64) << 10;

struct Credit {
    quint64 archive = 0; // the serial number of the archive it was taken from
    quint64 left = 0;
};
thread_local Credit t_credit;
std::atomic<quint64> g_lastSerial{0};

} // namespace

// What the thread's last archive left behind.
struct KeyedUnarchiver::Spare {
    std::unique_ptr<Entry[]> objects;
    size_t objectCapacity = 0;
    std::unique_ptr<quint32[]> children;
    size_t childCapacity = 0;
};

KeyedUnarchiver::Spare &KeyedUnarchiver::spare()
{
    thread_local Spare tables;
    return tables;
}

KeyedUnarchiver::KeyedUnarchiver(quint64 budget, const std::atomic<bool> *stop)
    : m_serial(g_lastSerial.fetch_add(1, std::memory_order_relaxed) + 1), m_budget(budget), m_stop(stop)
{
    Spare &s = spare();
    m_objects.swap(s.objects);
    std::swap(m_objectCapacity, s.objectCapacity);
    m_children.swap(s.children);
    std::swap(m_childCapacity, s.childCapacity);
}

KeyedUnarchiver::~KeyedUnarchiver()
{
    // Only the larger tables are kept, should archives of one thread overlap.
    Spare &s = spare();
    if (m_objectCapacity <= s.objectCapacity)
        return;
    s.objects.swap(m_objects);
    std::swap(s.objectCapacity, m_objectCapacity);
    s.children.swap(m_children);
    std::swap(s.childCapacity, m_childCapacity);
}

KeyedUnarchiver::Answers KeyedUnarchiver::unknownAnswers(size_t count)
{
    auto *zeroed = static_cast<qint8 *>(std::calloc(std::max<size_t>(count, 1), 1));
    if (!zeroed)
        throw std::bad_alloc();
    return Answers(zeroed);
}

quint64 KeyedUnarchiver::budgetFor(qsizetype fileSize)
{
    const quint64 size = quint64(std::max<qsizetype>(fileSize, 0));
    if (size > kBudgetCap / kBudgetPerByte)
        return kBudgetCap;
    return std::clamp(size * kBudgetPerByte, kBudgetFloor, kBudgetCap);
}

bool KeyedUnarchiver::charge(quint64 bytes) const
{
    if (m_exhausted.load(std::memory_order_relaxed))
        return false;
    if (m_stop && m_stop->load(std::memory_order_relaxed)) {
        m_exhausted.store(true, std::memory_order_relaxed);
        return false;
    }
    Credit &credit = t_credit;
    if (credit.archive != m_serial)
        credit = {m_serial, 0};
    if (bytes <= credit.left) {
        credit.left -= bytes;
        return true;
    }
    const quint64 needed = bytes - credit.left;
    quint64 spent = m_spent.load(std::memory_order_relaxed);
    for (;;) {
        if (spent > m_budget || needed > m_budget - spent) {
            m_exhausted.store(true, std::memory_order_relaxed);
            return false;
        }
        const quint64 taken = std::min(needed + kCredit, m_budget - spent);
        if (m_spent.compare_exchange_weak(spent, spent + taken, std::memory_order_relaxed)) {
            credit.left = credit.left + taken - bytes;
            return true;
        }
    }
}

std::shared_ptr<const KeyedUnarchiver> KeyedUnarchiver::read(const QByteArray &data, const std::atomic<bool> *stop)
{
    const quint64 budget = budgetFor(data.size());
    const bool binaryData = data.startsWith("bplist");
    QByteArray binary = data;
    if (!binaryData) {
        if (data.size() > kMaxXmlSize)
            return nullptr;
        // An XML archive goes through the same checks as a binary one, in its binary form.
        const std::optional<PlistValue> xml = xmlplist::read(data);
        if (!xml || (stop && stop->load()))
            return nullptr;
        binary = bplist::write(*xml);
    }
    BplistBytes source(binary);
    std::shared_ptr<KeyedUnarchiver> archive(new KeyedUnarchiver(budget, stop));
    if (!archive->decode(source, BplistTable::kWindow) || archive->exhausted())
        return nullptr;
    return archive;
}

std::shared_ptr<const KeyedUnarchiver> KeyedUnarchiver::read(BplistSource &source, const std::atomic<bool> *stop,
                                                             qsizetype window)
{
    std::shared_ptr<KeyedUnarchiver> archive(new KeyedUnarchiver(budgetFor(qsizetype(source.size())), stop));
    if (!archive->decode(source, window) || archive->exhausted())
        return nullptr;
    return archive;
}

namespace {

// The archive's "$objects" array and the reference of its root object, from an opened reader
// (a BplistPeek or a BplistTable).
template<class Reader, class Object = typename Reader::Object>
bool archiveFrame(Reader &reader, Object &objects, Object &rootUid)
{
    Object top, archiver, topDict;
    if (!reader.object(reader.topObject(), top) || top.kind != BplistReader::Kind::Dictionary)
        return false;
    const auto archiverRef = reader.find(top, "$archiver");
    const auto objectsRef = reader.find(top, "$objects");
    const auto topRef = reader.find(top, "$top");
    if (!archiverRef || !objectsRef || !topRef || !reader.object(*archiverRef, archiver)
        || reader.view(archiver) != QByteArrayView("NSKeyedArchiver") || !reader.object(*objectsRef, objects)
        || objects.kind != BplistReader::Kind::Array || !reader.object(*topRef, topDict))
        return false;
    const auto rootRef = reader.find(topDict, "root");
    return rootRef && reader.object(*rootRef, rootUid) && rootUid.kind == BplistReader::Kind::Uid
           && reader.uid(rootUid) < objects.count;
}

// Walks a binary archive from its root object by object, reading only what it passes.
class ArchivePath
{
public:
    explicit ArchivePath(BplistSource &source) : m_reader(source) {}

    bool open()
    {
        Object rootUid;
        return m_reader.open() && archiveFrame(m_reader, m_objects, rootUid) && at(rootUid, m_current, &m_uid);
    }

    // Steps into element i of the current object, an archived array.
    bool step(quint32 i)
    {
        Object elements, uid;
        if (className() != int(Kind::Array) || !value("NS.objects", elements)
            || elements.kind != BplistReader::Kind::Array)
            return false;
        const auto ref = m_reader.refAt(elements, i);
        return ref && m_reader.object(*ref, uid) && at(uid, m_current, &m_uid);
    }

    std::optional<QString> text()
    {
        Object o = m_current;
        if (o.kind == BplistReader::Kind::Dictionary && (className() != int(Kind::Text) || !value("NS.string", o)))
            return std::nullopt;
        if ((o.kind != BplistReader::Kind::Ascii && o.kind != BplistReader::Kind::Utf16) || m_uid == 0)
            return std::nullopt;
        return m_reader.string(o);
    }

private:
    // The archived object that the archive reference uid names.
    bool at(const Object &uid, Object &out, quint64 *number = nullptr)
    {
        const quint64 n = m_reader.uid(uid); // beyond any count unless a reference was read
        if (n >= m_objects.count)
            return false;
        if (number)
            *number = n;
        const auto ref = m_reader.refAt(m_objects, n);
        return ref && m_reader.object(*ref, out);
    }
    bool value(QByteArrayView key, Object &out)
    {
        const auto ref = m_reader.find(m_current, key);
        return ref && m_reader.object(*ref, out);
    }
    // What the current object's class decodes to, -1 for anything unknown.
    int className()
    {
        Object uid, entry, name;
        const auto ref = m_reader.find(m_current, "$class");
        if (!ref || !m_reader.object(*ref, uid) || !at(uid, entry))
            return -1;
        const auto nameRef = m_reader.find(entry, "$classname");
        if (!nameRef || !m_reader.object(*nameRef, name) || name.kind != BplistReader::Kind::Ascii)
            return -1;
        return kindOfClass(m_reader.view(name));
    }

    BplistPeek m_reader;
    Object m_objects;
    Object m_current;
    quint64 m_uid = 0;
};

} // namespace

std::optional<QString> KeyedUnarchiver::peekText(const QByteArray &data, std::initializer_list<quint32> positions)
{
    if (!data.startsWith("bplist")) {
        const std::shared_ptr<const KeyedUnarchiver> archive = read(data);
        if (!archive)
            return std::nullopt;
        ArchivedObject o = archive->root();
        for (const quint32 i : positions)
            o = o.at(qsizetype(i));
        return o.isText() ? std::optional(o.toText()) : std::nullopt;
    }
    BplistBytes source(data);
    return peekText(source, positions);
}

std::optional<QString> KeyedUnarchiver::peekText(BplistSource &source, std::initializer_list<quint32> positions)
{
    ArchivePath path(source);
    if (!path.open())
        return std::nullopt;
    for (const quint32 i : positions) {
        if (!path.step(i))
            return std::nullopt;
    }
    return path.text();
}

// A run of "$objects" decoded on its own thread. Its containers' reference arrays are listed
// as they are met and counted from 0; once every stretch is done, base places them in the
// archive's one reference store.
struct KeyedUnarchiver::Stretch {
    quint32 first = 0;
    quint32 end = 0;
    // The reference arrays listed, where they start in the table's references and how long
    // they are.
    struct Listed {
        quint32 payload;
        quint32 count;
    };
    std::vector<Listed> pending;
    size_t childCount = 0;
    // The dictionary keys listed last, which the next dictionaries mostly repeat: records of
    // a few kinds take turns, each kind with its own keys. Replaced in turn.
    static constexpr size_t kRecentKeys = 8;
    struct Keys {
        TableObject array;
        quint32 pos = 0;
    };
    std::array<Keys, kRecentKeys> recentKeys{};
    size_t keysListed = 0;
    size_t base = 0;
};

namespace {

// Large archives are decoded by several threads, each taking at least this many objects: a
// smaller share would not repay a thread's start.
constexpr quint64 kObjectsPerThread = 65536;
constexpr unsigned kMaxDecodeThreads = 4;
constexpr unsigned kStretchesPerThread = 4;

} // namespace

bool KeyedUnarchiver::decode(BplistSource &source, qsizetype window)
{
    if (!m_table.read(source, window, [this](quint64 bytes) { return charge(bytes); }))
        return false;
    TableObject objects, rootRef;
    if (!archiveFrame(m_table, objects, rootRef) || objects.count > 0x7FFFFFFF)
        return false;
    m_root = quint32(m_table.uid(rootRef));
    m_objectsArray = objects;
    if (!charge(objects.count * (sizeof(Entry) + sizeof(quint32) + sizeof(qint8))
                + m_table.objectCount() * sizeof(qint8)))
        return false;
    if (m_objectCapacity < objects.count || !m_objects) {
        // Small pages, as for the property list's tables (platform/bplisttable.cpp).
        m_objectCapacity = std::max<size_t>(objects.count, 1);
        m_objects = std::make_unique_for_overwrite<Entry[]>(m_objectCapacity);
    }
    m_objectCount = quint32(objects.count);
    m_keyIds = unknownAnswers(size_t(m_table.objectCount()));
    m_classes = unknownAnswers(m_objectCount);

    // Stretches a few times as many as threads, which take them in turn.
    const unsigned threads = threadsFor(objects.count, kObjectsPerThread, kMaxDecodeThreads);
    const unsigned count = threads > 1 ? threads * kStretchesPerThread : 1;
    std::vector<Stretch> stretches(count);
    for (unsigned t = 0; t < count; ++t) {
        Stretch &s = stretches[t];
        s.first = quint32(objects.count * t / count);
        s.end = quint32(objects.count * (t + 1) / count);
        // Made here, not on the stretch's thread: memory freed in a thread's own heap stays
        // with it, while the main heap's takes the records' texts made next.
        s.pending.reserve(s.end - s.first);
    }
    // Every stretch first decodes its objects and lists its containers' reference arrays; once
    // their total is known, the references are read into storage of that size, never grown.
    if (!inParallelTaken(stretches, threads, [this](Stretch &s) { return decodeStretch(s); }))
        return false;
    // The reference arrays, charged at once: containers may share one array of references,
    // and every use gets its own copy.
    size_t total = 0;
    for (Stretch &s : stretches) {
        s.base = total;
        total += s.childCount;
    }
    if (total > std::numeric_limits<quint32>::max() || !charge(quint64(total) * sizeof(quint32)))
        return false;
    if (total > m_childCapacity || !m_children) {
        m_childCapacity = std::max<size_t>(total, 1);
        m_children.reset(new quint32[m_childCapacity]);
    }
    if (!inParallelTaken(stretches, threads, [this](const Stretch &s) { return readStretchUids(s); }))
        return false;
    // Only decoding looks at these and at the property list's tables: the small ones are freed
    // now, and the tables' block is kept for the records made next. The payloads stay.
    m_keyIds.reset();
    m_classes.reset();
    m_kept = m_table.takeData();
    m_reader = BplistReader(m_table.takeTexts());
    m_tables = m_table.takeTables();
    m_table.release();
    return true;
}

bool KeyedUnarchiver::decodeStretch(Stretch &s)
{
    constexpr quint32 kStopCheck = 0xFFFF;
    const quint32 *refs = m_table.refs(m_objectsArray);
    for (quint32 i = s.first; i < s.end; ++i) {
        if (!decodeObject(i, refs[i], s))
            return false;
        if ((i & kStopCheck) == kStopCheck && !charge(0))
            return false;
    }
    return true;
}

bool KeyedUnarchiver::readStretchUids(const Stretch &s)
{
    // Containers were placed as if their stretch came first.
    if (s.base) {
        for (quint32 i = s.first; i < s.end; ++i) {
            Entry &e = m_objects[i];
            if (e.kind == Kind::Array || e.kind == Kind::Dictionary)
                e.pos += quint32(s.base);
            if (e.kind == Kind::Dictionary)
                e.valuePos += quint32(s.base);
        }
    }
    // Each element is an archive reference below the count of "$objects", read where the
    // table keeps it.
    const quint64 limit = m_objectCount;
    quint32 *out = m_children.get() + s.base;
    for (const Stretch::Listed &listed : s.pending) {
        const quint32 *refs = m_table.refs(TableObject{listed.payload, listed.count, BplistReader::Kind::Array, 0});
        for (quint32 i = 0; i < listed.count; ++i) {
            const quint32 uid = m_table.uidAt(refs[i]);
            if (uid >= limit)
                return false;
            *out++ = uid;
        }
    }
    return true;
}

int KeyedUnarchiver::classOf(quint64 uid)
{
    // Remembered by reference, so that many class entries cost no more than many objects.
    std::atomic_ref<qint8> known(m_classes[uid]);
    if (const qint8 remembered = known.load(std::memory_order_relaxed))
        return remembered - 2;
    int kind = -1;
    const TableObject entry = m_table.at(m_table.refs(m_objectsArray)[uid]);
    if (const auto nameRef = m_table.find(entry, "$classname")) {
        const TableObject name = m_table.at(*nameRef);
        if (name.kind == BplistReader::Kind::Ascii)
            kind = kindOfClass(m_table.ascii(name));
    }
    known.store(qint8(kind + 2), std::memory_order_relaxed);
    return kind;
}

bool KeyedUnarchiver::listUids(quint64 arrayRef, quint32 &count, Stretch &s)
{
    return listUids(m_table.at(arrayRef), count, s);
}

// Records of one kind name the same keys in the same order, each in an array of its own: a
// key array equal to one listed lately shares its references instead of a copy of them.
bool KeyedUnarchiver::listKeyUids(quint64 arrayRef, Entry &e, Stretch &s)
{
    const TableObject array = m_table.at(arrayRef);
    if (array.kind != BplistReader::Kind::Array)
        return false;
    const size_t known = std::min(s.keysListed, Stretch::kRecentKeys);
    for (size_t i = 0; i < known; ++i) {
        const Stretch::Keys &recent = s.recentKeys[i];
        if (array.count == recent.array.count
            && (array.pos == recent.array.pos
                || std::memcmp(m_table.refs(array), m_table.refs(recent.array), size_t(array.count) * sizeof(quint32))
                       == 0)) {
            e.pos = recent.pos;
            e.count = array.count;
            return true;
        }
    }
    e.pos = quint32(s.childCount);
    if (!listUids(array, e.count, s))
        return false;
    s.recentKeys[s.keysListed++ % Stretch::kRecentKeys] = {array, e.pos};
    return true;
}

bool KeyedUnarchiver::listUids(const TableObject &array, quint32 &count, Stretch &s)
{
    if (array.kind != BplistReader::Kind::Array)
        return false;
    // Each array is bounded by the data's size; their total is charged once listed.
    if (s.childCount + array.count > std::numeric_limits<quint32>::max())
        return false;
    s.pending.push_back({array.pos, array.count});
    s.childCount += size_t(array.count);
    count = array.count;
    return true;
}

bool KeyedUnarchiver::readDecimal(QByteArrayView text, qint32 &out)
{
    const qsizetype n = text.size();
    const char *p = text.data();
    const bool negative = n > 0 && p[0] == '-';
    const qsizetype digits = n - qsizetype(negative);
    if (digits < 1 || digits > 9)
        return false;
    qint32 v = 0;
    for (qsizetype i = negative; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    out = negative ? -v : v;
    return true;
}

BplistReader::Object KeyedUnarchiver::payload(quint32 uid) const
{
    const Entry &e = m_objects[uid];
    return {e.raw, e.width, e.count, qsizetype(e.pos)};
}

namespace {

// The keys that archive objects are made of, found in one pass over a dictionary.
enum ArchiveKey { ClassKey, ClassNameKey, KeysKey, ObjectsKey, StringKey, DataKey, TimeKey, KeyCount };
const QByteArrayView kArchiveKeys[KeyCount] = {"$class", "$classname", "NS.keys", "NS.objects",
                                               "NS.string", "NS.data", "NS.time"};

} // namespace

int KeyedUnarchiver::archiveKey(quint64 ref)
{
    std::atomic_ref<qint8> known(m_keyIds[ref]);
    if (const qint8 remembered = known.load(std::memory_order_relaxed))
        return remembered - 2;
    int id = -1;
    const TableObject key = m_table.at(ref);
    if (key.kind == BplistReader::Kind::Ascii) {
        const QByteArrayView name = m_table.ascii(key);
        for (int k = 0; k < KeyCount; ++k) {
            if (name == kArchiveKeys[k])
                id = k;
        }
    }
    known.store(qint8(id + 2), std::memory_order_relaxed);
    return id;
}

bool KeyedUnarchiver::decodeObject(quint32 uid, quint64 ref, Stretch &s)
{
    const TableObject o = m_table.at(ref);
    Entry &e = m_objects[uid];
    setPayload(e, o);
    switch (o.kind) {
    case BplistReader::Kind::Null:
        e.kind = Kind::Null;
        return true;
    case BplistReader::Kind::Boolean:
        e.kind = Kind::Boolean;
        return true;
    case BplistReader::Kind::Integer:
        e.kind = Kind::Integer;
        return true;
    case BplistReader::Kind::Real:
        e.kind = Kind::Real;
        return true;
    case BplistReader::Kind::Date:
        e.kind = Kind::Date;
        return true;
    case BplistReader::Kind::Data:
        e.kind = Kind::Bytes;
        return true;
    case BplistReader::Kind::Ascii:
    case BplistReader::Kind::Utf16:
        // Reference 0 is nil; its entry is the placeholder "$null".
        e.kind = uid == 0 && m_table.ascii(o) == QByteArrayView("$null") ? Kind::Null : Kind::Text;
        return true;
    case BplistReader::Kind::Uid:
    case BplistReader::Kind::Array:
        return false;
    case BplistReader::Kind::Dictionary:
        break;
    }
    std::optional<quint64> values[KeyCount];
    const quint32 *refs = m_table.refs(o);
    for (quint32 i = 0; i < o.count; ++i) {
        const int k = archiveKey(refs[i]);
        if (k >= 0)
            values[k] = refs[o.count + i];
    }
    e.kind = Kind::Invalid;
    if (!values[ClassKey]) {
        // A class entry: only referred to through "$class".
        return values[ClassNameKey].has_value();
    }
    const TableObject classUid = m_table.at(*values[ClassKey]);
    if (classUid.kind != BplistReader::Kind::Uid || classUid.pos >= m_objectCount)
        return false;
    const int kind = classOf(classUid.pos);
    if (kind < 0)
        return false;
    e.kind = Kind(kind);
    // Wrapped values: the payload is the plain object under the wrapper's key.
    auto wrapped = [&](ArchiveKey k, std::initializer_list<BplistReader::Kind> accepted) {
        if (!values[k])
            return false;
        const TableObject inner = m_table.at(*values[k]);
        for (const BplistReader::Kind a : accepted) {
            if (inner.kind == a) {
                setPayload(e, inner);
                return true;
            }
        }
        return false;
    };
    switch (e.kind) {
    case Kind::Array:
        e.pos = quint32(s.childCount);
        e.count = 0;
        return !values[ObjectsKey] || listUids(*values[ObjectsKey], e.count, s);
    case Kind::Dictionary: {
        e.pos = quint32(s.childCount);
        e.valuePos = e.pos;
        e.count = 0;
        if (!values[KeysKey] && !values[ObjectsKey])
            return true;
        if (!values[KeysKey] || !values[ObjectsKey] || !listKeyUids(*values[KeysKey], e, s))
            return false;
        e.valuePos = quint32(s.childCount);
        quint32 valueCount = 0;
        return listUids(*values[ObjectsKey], valueCount, s) && valueCount == e.count;
    }
    case Kind::Text:
        return wrapped(StringKey, {BplistReader::Kind::Ascii, BplistReader::Kind::Utf16});
    case Kind::Bytes:
        return wrapped(DataKey, {BplistReader::Kind::Data});
    case Kind::Date:
        return wrapped(TimeKey, {BplistReader::Kind::Real, BplistReader::Kind::Integer});
    default:
        return false;
    }
}

// ---- ArchivedObject

ArchivedObject ArchivedObject::value(QStringView key) const
{
    const qsizetype n = count();
    for (qsizetype i = 0; i < n && isDictionary(); ++i) {
        if (keyAt(i).toText() == key)
            return valueAt(i);
    }
    return {};
}

QString ArchivedObject::toText() const
{
    if (!isText())
        return QString();
    const Object o = m_archive->payload(m_uid);
    if (!m_archive->charge(o.count * sizeof(char16_t)))
        return QString();
    return m_archive->m_reader.string(o);
}

QString ArchivedObject::toText(TextArena &arena) const
{
    if (!isText())
        return QString();
    const Object o = m_archive->payload(m_uid);
    if (!m_archive->charge(o.count * sizeof(char16_t)))
        return QString();
    return m_archive->m_reader.string(o, arena);
}

qint64 ArchivedObject::toInteger() const
{
    const Kind k = kind();
    if (k == Kind::Real)
        return PlistValue(toReal()).toInteger();
    if (k != Kind::Integer && k != Kind::Boolean)
        return 0;
    const Object o = m_archive->payload(m_uid);
    return m_archive->m_reader.integer(o);
}

double ArchivedObject::toReal() const
{
    const Kind k = kind();
    if (k != Kind::Integer && k != Kind::Boolean && k != Kind::Real)
        return 0;
    const Object o = m_archive->payload(m_uid);
    return m_archive->m_reader.real(o);
}

bool ArchivedObject::toBool() const
{
    return kind() == Kind::Real ? toReal() != 0 : toInteger() != 0;
}

QByteArray ArchivedObject::toBytes() const
{
    return bytesView().toByteArray();
}

QByteArray ArchivedObject::sharedBytes() const
{
    const QByteArrayView part = bytesView();
    if (part.isEmpty())
        return part.toByteArray();
    QByteArray::DataPointer &whole = m_archive->m_kept.data_ptr();
    // One more holder of the whole store, whose count the part gives back when it goes. Like
    // any shared array, the part is copied before it is written to.
    whole.d_ptr()->ref();
    return QByteArray(QByteArray::DataPointer(whole.d_ptr(), const_cast<char *>(part.data()), part.size()));
}

QByteArrayView ArchivedObject::bytesView() const
{
    if (kind() != Kind::Bytes)
        return {};
    // Charged as a copy is: what a reader makes of the bytes is as large, and a shared
    // object may be asked for many times.
    const Object o = m_archive->payload(m_uid);
    if (!m_archive->charge(o.count))
        return {};
    return QByteArrayView(m_archive->m_kept.constData() + o.payload, qsizetype(o.count));
}

PlistDate ArchivedObject::toDate() const
{
    if (kind() != Kind::Date)
        return {};
    const Object o = m_archive->payload(m_uid);
    return {m_archive->m_reader.real(o)};
}

namespace {

class TreeBuilder
{
public:
    explicit TreeBuilder(const KeyedUnarchiver &archive)
        : m_archive(archive), m_state(archive.objectCount(), 0), m_done(archive.objectCount())
    {
    }

    std::optional<PlistValue> build(const ArchivedObject &o, int depth)
    {
        const quint32 uid = o.uid();
        if (m_state[uid] == 2)
            return m_done[uid];
        if (m_state[uid] == 1 || depth > kMaxDepth || !m_archive.charge(sizeof(PlistValue)))
            return std::nullopt;
        m_state[uid] = 1;
        PlistValue v;
        switch (o.kind()) {
        case Kind::Invalid:
            return std::nullopt;
        case Kind::Null:
            break;
        case Kind::Text:
            v = o.toText();
            break;
        case Kind::Integer:
            v = o.toInteger();
            break;
        case Kind::Real:
            v = o.toReal();
            break;
        case Kind::Boolean:
            v = o.toBool();
            break;
        case Kind::Bytes:
            v = o.toBytes();
            break;
        case Kind::Date:
            v = o.toDate();
            break;
        case Kind::Array: {
            PlistArray items;
            for (qsizetype i = 0; i < o.count(); ++i) {
                std::optional<PlistValue> item = build(o.at(i), depth + 1);
                if (!item)
                    return std::nullopt;
                items.push_back(std::move(*item));
            }
            v = PlistValue(std::move(items));
            break;
        }
        case Kind::Dictionary: {
            PlistDictionary dict;
            for (qsizetype i = 0; i < o.count(); ++i) {
                std::optional<PlistValue> item = build(o.valueAt(i), depth + 1);
                if (!item || !o.keyAt(i).isText())
                    return std::nullopt;
                dict.append(o.keyAt(i).toText(), std::move(*item));
            }
            v = PlistValue(std::move(dict));
            break;
        }
        }
        m_state[uid] = 2;
        m_done[uid] = v;
        return v;
    }

private:
    const KeyedUnarchiver &m_archive;
    std::vector<quint8> m_state; // 0 not seen, 1 being built, 2 built
    std::vector<PlistValue> m_done;
};

} // namespace

std::optional<PlistValue> ArchivedObject::toValue() const
{
    if (!m_archive)
        return std::nullopt;
    std::optional<PlistValue> value = TreeBuilder(*m_archive).build(*this, 0);
    return m_archive->exhausted() ? std::nullopt : value;
}

} // namespace pinloft
