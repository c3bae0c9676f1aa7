#include "find/findrecords.h"

#include "document/attributedarchive.h"
#include "find/findprefilter.h"
#include "platform/keyedarchive.h"

#include <QByteArrayView>
#include <QHash>

#include <algorithm>
#include <iterator>
#include <vector>

namespace pinloft {

namespace {

using Kind = BplistReader::Kind;
using Object = BplistReader::Object;

constexpr quint32 kItemsElement = 5;
const QString kText = QStringLiteral("text");

using Value = ArchivedObject::Kind;

// The keys that wrapper objects are made of.
enum ArchiveKey : qint8 { ClassKey, ClassNameKey, KeysKey, ObjectsKey, StringKey, DataKey, TimeKey, KeyCount };
const QByteArrayView kArchiveKeys[KeyCount] = {"$class", "$classname", "NS.keys", "NS.objects",
                                               "NS.string", "NS.data", "NS.time"};

// The record keys find reads.
enum RecordKey : qint8 { KindKey, ItemKey, ItemAKey, OtherKey, UnknownKey = -2 };

// What a plain property-list object is as an archived value, by BplistReader::Kind.
constexpr Value kPlainValues[] = {Value::Null, Value::Boolean, Value::Integer, Value::Real,
                                  Value::Date, Value::Bytes,   Value::Text,    Value::Text,
                                  Value::Invalid /* Uid */, Value::Invalid /* Array */, Value::Dictionary};
static_assert(std::size(kPlainValues) == size_t(Kind::Dictionary) + 1);

// One archived object: its kind and where its content lies. Texts and bytes: the plain
// object; arrays: their reference array; dictionaries: their key and value arrays.
struct Node {
    Value value = Value::Invalid;
    Object payload;
    Object values;
};

class RecordReader
{
public:
    explicit RecordReader(const QByteArray &data) : m_r(data) {}

    std::optional<FindDocument> read(const FindPrefilter *prefilter)
    {
        quint64 rootUid = 0;
        if (!frame(rootUid))
            return std::nullopt;
        Node root, header, tag, records;
        if (!node(rootUid, root) || !element(root, 0, header) || !element(header, 0, tag))
            return std::nullopt;
        FindDocument doc;
        const QString version = tag.value == Value::Text ? m_r.string(tag.payload) : QString();
        if (version != u"ver1" && version != u"ver2")
            return doc;
        if (!element(root, kItemsElement, records))
            return std::nullopt;
        const quint64 n = records.value == Value::Array ? records.payload.count : 0;
        doc.pCItem.reserve(qsizetype(n) + 1);
        for (quint64 i = 0; i < n; ++i) {
            Node record;
            FindItemRecord item;
            if (!element(records, i, record) || !readRecord(record, prefilter, item))
                return std::nullopt;
            doc.pCItem.append(std::move(item));
        }
        doc.pCIcnt = qint64(n);
        return doc;
    }

private:
    bool frame(quint64 &rootUid)
    {
        Object uid;
        if (!m_r.open() || !keyedarchive::frame(m_r, m_objects, uid))
            return false;
        rootUid = m_r.uid(uid);
        m_keyIds.assign(size_t(m_r.objectCount()), -2);
        m_classes.assign(size_t(m_objects.count), -2);
        m_recordKeys.assign(size_t(m_objects.count), UnknownKey);
        return true;
    }

    // The archive reference at position i of a reference array; false when it is none.
    bool uidAt(const Object &array, quint64 i, quint64 &uid) const
    {
        Object o;
        const auto ref = m_r.refAt(array, i);
        if (!ref || !m_r.object(*ref, o) || o.kind != Kind::Uid)
            return false;
        uid = m_r.uid(o);
        return uid < m_objects.count;
    }

    // Element i of an archived array; an invalid node past its end or for anything else.
    bool element(const Node &array, quint64 i, Node &out)
    {
        out = Node{};
        if (array.value != Value::Array || i >= array.payload.count)
            return true;
        quint64 uid = 0;
        return uidAt(array.payload, i, uid) && node(uid, out);
    }

    int archiveKey(quint64 ref)
    {
        qint8 &known = m_keyIds[size_t(ref)];
        if (known == -2) {
            known = -1;
            Object key;
            if (m_r.object(ref, key) && key.kind == Kind::Ascii) {
                const auto *at = std::find(std::begin(kArchiveKeys), std::end(kArchiveKeys), m_r.view(key));
                if (at != std::end(kArchiveKeys))
                    known = qint8(at - std::begin(kArchiveKeys));
            }
        }
        return known;
    }

    // What the class entry uid gives; -1 for none.
    int classOf(quint64 uid)
    {
        qint8 &known = m_classes[size_t(uid)];
        if (known == -2) {
            known = -1;
            Object entry, name;
            const auto ref = m_r.refAt(m_objects, uid);
            if (ref && m_r.object(*ref, entry)) {
                const auto nameRef = m_r.find(entry, "$classname");
                if (nameRef && m_r.object(*nameRef, name) && name.kind == Kind::Ascii)
                    known = qint8(keyedarchive::kindOfClass(m_r.view(name)));
            }
        }
        return known;
    }

    // The archived object uid; false where the unarchiver would refuse the archive.
    bool node(quint64 uid, Node &out)
    {
        out = Node{};
        Object o;
        const auto ref = m_r.refAt(m_objects, uid);
        if (!ref || !m_r.object(*ref, o))
            return false;
        out.payload = o;
        if (o.kind == Kind::Uid || o.kind == Kind::Array)
            return false; // never an archived object of its own
        if (o.kind != Kind::Dictionary) {
            out.value = kPlainValues[size_t(o.kind)];
            // Reference 0 is nil; its entry is the placeholder "$null".
            if (uid == 0 && out.value == Value::Text && m_r.view(o) == QByteArrayView("$null"))
                out.value = Value::Null;
            return true;
        }
        std::optional<quint64> values[KeyCount];
        for (quint64 i = 0; i < o.count; ++i) {
            const auto keyRef = m_r.refAt(o, i);
            if (!keyRef)
                continue;
            const int k = archiveKey(*keyRef);
            if (k >= 0)
                values[k] = m_r.refAt(o, o.count + i);
        }
        if (!values[ClassKey])
            return values[ClassNameKey].has_value(); // a class entry, no value
        Object classUid;
        if (!m_r.object(*values[ClassKey], classUid) || classUid.kind != Kind::Uid
            || m_r.uid(classUid) >= m_objects.count)
            return false;
        const int kind = classOf(m_r.uid(classUid));
        if (kind < 0)
            return false;
        out.value = Value(kind);
        const auto plain = [&](ArchiveKey k, std::initializer_list<Kind> accepted, Object &into) {
            if (!values[k] || !m_r.object(*values[k], into))
                return false;
            for (const Kind a : accepted) {
                if (into.kind == a)
                    return true;
            }
            return false;
        };
        switch (out.value) {
        case Value::Array:
            out.payload = Object{Kind::Array, 0, 0, 0};
            return !values[ObjectsKey] || plain(ObjectsKey, {Kind::Array}, out.payload);
        case Value::Dictionary:
            out.payload = out.values = Object{Kind::Array, 0, 0, 0};
            if (!values[KeysKey] && !values[ObjectsKey])
                return true;
            return plain(KeysKey, {Kind::Array}, out.payload) && plain(ObjectsKey, {Kind::Array}, out.values)
                   && out.payload.count == out.values.count;
        case Value::Text:
            return plain(StringKey, {Kind::Ascii, Kind::Utf16}, out.payload);
        case Value::Bytes:
            return plain(DataKey, {Kind::Data}, out.payload);
        case Value::Date:
            return plain(TimeKey, {Kind::Real, Kind::Integer}, out.payload);
        default:
            return false;
        }
    }

    // The bytes of a text stored as ASCII; null for anything else.
    QByteArrayView ascii(const Node &n) const
    {
        return n.value == Value::Text && n.payload.kind == Kind::Ascii ? m_r.view(n.payload) : QByteArrayView();
    }

    // Texts are made once for each stored text, however many records name it: a crafted
    // archive may name one large text from every record.
    QString text(const Node &n)
    {
        if (n.value != Value::Text)
            return QString();
        const auto made = m_texts.constFind(n.payload.payload);
        if (made != m_texts.cend())
            return *made;
        const QByteArrayView bytes = ascii(n);
        return *m_texts.insert(n.payload.payload, bytes.isNull() ? m_r.string(n.payload) : QString::fromLatin1(bytes));
    }

    // The plain text of styled text, once for each stored one, as above; empty when the
    // prefilter rules it out.
    QString styledText(const Node &n, const FindPrefilter *prefilter)
    {
        const auto made = m_texts.constFind(n.payload.payload);
        if (made != m_texts.cend())
            return *made;
        const QByteArrayView bytes = m_r.view(n.payload);
        QString plain;
        if (!prefilter || prefilter->mayMatch(bytes))
            plain = attributedPlainText(bytes.toByteArray()).value_or(QString());
        return *m_texts.insert(n.payload.payload, plain);
    }

    // Which of the keys find reads the record key uid is; -1 when the key is damaged.
    int recordKey(quint64 uid)
    {
        qint8 &known = m_recordKeys[size_t(uid)];
        if (known == UnknownKey) {
            Node key;
            if (!node(uid, key))
                return -1;
            const QByteArrayView name = ascii(key);
            known = name == "kind" ? KindKey : name == "item" ? ItemKey : name == "itemA" ? ItemAKey : OtherKey;
        }
        return known;
    }

    // The positions of the keys find reads in a record's key array. Records of one kind
    // repeat the same keys in the same order: an array equal to the last one is not read.
    bool readKeys(const Object &keys)
    {
        if (m_keysRead && m_r.sameRefs(keys, m_lastKeys))
            return true;
        m_keys.clear();
        for (quint64 i = 0; i < keys.count; ++i) {
            quint64 uid = 0;
            if (!uidAt(keys, i, uid))
                return false;
            const int key = recordKey(uid);
            if (key < 0)
                return false;
            if (key != OtherKey)
                m_keys.push_back({i, RecordKey(key)});
        }
        m_lastKeys = keys;
        m_keysRead = true;
        return true;
    }

    bool readRecord(const Node &record, const FindPrefilter *prefilter, FindItemRecord &out)
    {
        if (record.value != Value::Dictionary)
            return true;
        if (!readKeys(record.payload))
            return false;
        std::optional<QString> item;
        Node itemA;
        for (const KeyAt &at : m_keys) {
            quint64 uid = 0;
            Node value;
            if (!uidAt(record.values, at.position, uid) || !node(uid, value))
                return false;
            if (at.key == KindKey) // most cards share the one "text" rather than each making its own
                out.kind = ascii(value) == "text" ? kText : text(value);
            else if (at.key == ItemKey && value.value == Value::Text)
                item = text(value);
            else if (at.key == ItemAKey)
                itemA = value;
        }
        if (out.kind != kText)
            return true;
        if (item) {
            out.text = *item;
        } else if (itemA.value == Value::Bytes) {
            out.text = styledText(itemA, prefilter);
        }
        return true;
    }

    struct KeyAt {
        quint64 position;
        RecordKey key;
    };

    BplistReader m_r;
    Object m_objects;
    std::vector<qint8> m_keyIds;     // by property-list object: which ArchiveKey, -1 none
    std::vector<qint8> m_classes;    // by archive reference: the Value a class entry gives
    std::vector<qint8> m_recordKeys; // by archive reference: which RecordKey a key is
    QHash<qsizetype, QString> m_texts; // by where the stored text or styled text lies
    std::vector<KeyAt> m_keys;       // of the last key array read
    Object m_lastKeys;
    bool m_keysRead = false;
};

} // namespace

std::optional<FindDocument> readFindRecords(const QByteArray &archive, const FindPrefilter *prefilter)
{
    if (!archive.startsWith("bplist"))
        return std::nullopt;
    return RecordReader(archive).read(prefilter);
}

} // namespace pinloft
