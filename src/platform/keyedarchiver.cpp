#include "platform/bplistwriter.h"
#include "platform/keyedarchive.h"

#include <QHash>

namespace pinloft::keyedarchive {

namespace {

constexpr int kMaxDepth = 512;

class Archiver
{
public:
    Archiver()
    {
        m_objects.push_back(m_w.addString(QStringLiteral("$null")));
        m_class = m_w.addString(QStringLiteral("$class"));
        m_nsObjects = m_w.addString(QStringLiteral("NS.objects"));
    }

    std::optional<QByteArray> run(const PlistValue &root)
    {
        const std::optional<quint32> rootUid = encode(root, 0);
        if (!rootUid)
            return std::nullopt;
        const BplistWriter::Ref objects = m_w.addArray(m_objects);
        const BplistWriter::Ref rootKey = m_w.addString(QStringLiteral("root"));
        const BplistWriter::Ref rootRef = m_w.addUid(*rootUid);
        const BplistWriter::Ref top = m_w.addDictionary({&rootKey, 1}, {&rootRef, 1});
        const BplistWriter::Ref keys[] = {m_w.addString(QStringLiteral("$version")),
                                          m_w.addString(QStringLiteral("$archiver")),
                                          m_w.addString(QStringLiteral("$top")),
                                          m_w.addString(QStringLiteral("$objects"))};
        const BplistWriter::Ref values[] = {m_w.addInteger(100000),
                                            m_w.addString(QStringLiteral("NSKeyedArchiver")), top, objects};
        return m_w.finish(m_w.addDictionary(keys, values));
    }

private:
    quint32 add(BplistWriter::Ref ref)
    {
        m_objects.push_back(ref);
        return quint32(m_objects.size() - 1);
    }

    // The class entry of an archived container, made when first needed.
    quint32 classUid(quint32 &slot, std::initializer_list<const char *> chain)
    {
        if (slot)
            return slot;
        std::vector<BplistWriter::Ref> names;
        for (const char *name : chain)
            names.push_back(m_w.addString(QString::fromLatin1(name)));
        const BplistWriter::Ref keys[] = {m_w.addString(QStringLiteral("$classname")),
                                          m_w.addString(QStringLiteral("$classes"))};
        const BplistWriter::Ref values[] = {names.front(), m_w.addArray(names)};
        slot = add(m_w.addDictionary(keys, values));
        return slot;
    }

    std::optional<quint32> encode(const PlistValue &v, int depth)
    {
        switch (v.type()) {
        case PlistValue::Type::Null:
            return 0;
        case PlistValue::Type::Text: {
            const QString text = v.toText();
            const auto found = m_texts.constFind(text);
            if (found != m_texts.constEnd())
                return *found;
            const quint32 uid = add(m_w.addString(text));
            m_texts.insert(text, uid);
            return uid;
        }
        case PlistValue::Type::Integer: {
            const qint64 i = v.toInteger();
            const auto found = m_integers.constFind(i);
            if (found != m_integers.constEnd())
                return *found;
            const quint32 uid = add(m_w.addInteger(i));
            m_integers.insert(i, uid);
            return uid;
        }
        case PlistValue::Type::Real:
            return add(m_w.addReal(v.toReal()));
        case PlistValue::Type::Boolean:
            return add(m_w.addBool(v.toBool()));
        case PlistValue::Type::Bytes:
            return add(m_w.addData(v.toBytes()));
        case PlistValue::Type::Date: {
            const quint32 uid = add(0);
            const BplistWriter::Ref keys[] = {m_w.addString(QStringLiteral("NS.time")), m_class};
            const BplistWriter::Ref values[] = {m_w.addReal(v.toDate().seconds),
                                                m_w.addUid(classUid(m_dateClass, {"NSDate", "NSObject"}))};
            m_objects[uid] = m_w.addDictionary(keys, values);
            return uid;
        }
        case PlistValue::Type::Array: {
            if (depth >= kMaxDepth)
                return std::nullopt;
            const quint32 uid = add(0);
            std::vector<BplistWriter::Ref> items;
            items.reserve(v.array().size());
            for (const PlistValue &item : v.array()) {
                const std::optional<quint32> child = encode(item, depth + 1);
                if (!child)
                    return std::nullopt;
                items.push_back(m_w.addUid(*child));
            }
            const BplistWriter::Ref keys[] = {m_nsObjects, m_class};
            const BplistWriter::Ref values[] = {
                m_w.addArray(items),
                m_w.addUid(classUid(m_arrayClass, {"NSMutableArray", "NSArray", "NSObject"}))};
            m_objects[uid] = m_w.addDictionary(keys, values);
            return uid;
        }
        case PlistValue::Type::Dictionary: {
            if (depth >= kMaxDepth)
                return std::nullopt;
            const quint32 uid = add(0);
            std::vector<BplistWriter::Ref> keyRefs, valueRefs;
            keyRefs.reserve(size_t(v.dictionary().size()));
            valueRefs.reserve(size_t(v.dictionary().size()));
            for (const auto &[key, value] : v.dictionary()) {
                const std::optional<quint32> k = encode(PlistValue(key), depth + 1);
                const std::optional<quint32> child = encode(value, depth + 1);
                if (!child)
                    return std::nullopt;
                keyRefs.push_back(m_w.addUid(*k));
                valueRefs.push_back(m_w.addUid(*child));
            }
            if (!m_nsKeys)
                m_nsKeys = m_w.addString(QStringLiteral("NS.keys"));
            const BplistWriter::Ref keys[] = {*m_nsKeys, m_nsObjects, m_class};
            const BplistWriter::Ref values[] = {
                m_w.addArray(keyRefs), m_w.addArray(valueRefs),
                m_w.addUid(classUid(m_dictionaryClass, {"NSMutableDictionary", "NSDictionary", "NSObject"}))};
            m_objects[uid] = m_w.addDictionary(keys, values);
            return uid;
        }
        case PlistValue::Type::Uid:
            return std::nullopt;
        }
        return std::nullopt;
    }

    BplistWriter m_w;
    std::vector<BplistWriter::Ref> m_objects; // "$objects": the object of each archive reference
    QHash<QString, quint32> m_texts;
    QHash<qint64, quint32> m_integers;
    BplistWriter::Ref m_class = 0;
    BplistWriter::Ref m_nsObjects = 0;
    std::optional<BplistWriter::Ref> m_nsKeys;
    quint32 m_arrayClass = 0;
    quint32 m_dictionaryClass = 0;
    quint32 m_dateClass = 0;
};

} // namespace

std::optional<QByteArray> write(const PlistValue &root)
{
    return Archiver().run(root);
}

} // namespace pinloft::keyedarchive
