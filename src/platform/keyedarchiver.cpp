/*
 * Turns values into the numbered objects of a keyed archive and hands them to a binary property
 * list writer. A reference is an index into m_objects, which holds the writer's object for it;
 * look-up tables give equal texts and numbers the reference they got before. Containers reserve
 * their index first and are filled once their elements have references, and finish then wraps the
 * whole list, so every reserved index must be filled by that time. The tables pass from one
 * archiver to the next on the same thread through a thread-local spare.
 */
#include "platform/keyedarchive.h"

#include "platform/largepages.h"

#include <algorithm>
#include <charconv>

namespace pinloft {

namespace {

// Bounds the recursion of encode. The root is at depth 0, so 512 containers inside each other are
// accepted and a 513th is refused.
constexpr int kMaxDepth = 512;

} // namespace

// What the thread's last archiver left behind.
struct KeyedArchiver::Spare {
    std::vector<BplistWriter::Ref> objects;
    TextTable texts;
    IntegerTable integers;
    IntegerTable decimals;
    std::vector<Uid> smallDecimals;
};

KeyedArchiver::Spare &KeyedArchiver::spare()
{
    thread_local Spare tables;
    return tables;
}

// Takes the spare tables by swapping, which leaves empty ones behind for a second archiver that
// overlaps this one. The tables must arrive empty: "$null" has to land at index 0, the value of
// kNil, and the look-ups rely on 0 never being the reference of a found object.
KeyedArchiver::KeyedArchiver()
{
    Spare &s = spare();
    m_objects.swap(s.objects);
    std::swap(m_texts, s.texts);
    std::swap(m_integers, s.integers);
    std::swap(m_decimals, s.decimals);
    m_smallDecimals.swap(s.smallDecimals);
    m_objects.push_back(m_w.addString(QStringLiteral("$null")));
    m_class = m_w.addString(QStringLiteral("$class"));
    m_nsObjects = m_w.addString(QStringLiteral("NS.objects"));
    m_nsKeys = m_w.addString(QStringLiteral("NS.keys"));
}

KeyedArchiver::~KeyedArchiver()
{
    // Only the larger tables are kept, should archivers of one thread overlap.
    Spare &s = spare();
    // The capacity of the object list stands for the size of all the tables, which are kept or
    // dropped together.
    if (m_objects.capacity() <= s.objects.capacity())
        return;
    // Emptied here, so that the spare holds on to nothing of the document.
    m_objects.clear();
    m_texts.clear();
    m_integers.clear();
    m_decimals.clear();
    // Only the entries made are cleared: a few thousand of the table's 65,536.
    for (const quint16 n : m_smallMade)
        m_smallDecimals[n] = kNil;
    m_smallMade.clear();
    s.objects.swap(m_objects);
    std::swap(s.texts, m_texts);
    std::swap(s.integers, m_integers);
    std::swap(s.decimals, m_decimals);
    s.smallDecimals.swap(m_smallDecimals);
}

KeyedArchiver::Uid KeyedArchiver::text(const QString &value)
{
    return text(value, TextTable::hashOf(value));
}

// hash must be TextTable::hashOf(value), as any other would miss the entry and store the text
// again. Different texts can share a hash, so each candidate is compared with the text itself.
KeyedArchiver::Uid KeyedArchiver::text(const QString &value, size_t hash)
{
    const auto isValue = [&](Uid uid) { return m_w.isString(m_objects[uid], value); };
    if (const Uid found = m_texts.find(hash, isValue))
        return found;
    // The table has just shown that no equal text was added through here, so the writer need not
    // look for one again.
    const Uid uid = add(m_w.addUnsharedString(value));
    m_texts.insert(hash, uid);
    return uid;
}

// decimal() has already answered for small numbers made before, so a small n that gets here is
// new. The small table is filled on first need; 65535 is its last number, and 65536 or -1 goes to
// the hashed table.
KeyedArchiver::Uid KeyedArchiver::newDecimal(qint64 n)
{
    const bool small = n >= 0 && n < kSmallDecimals;
    if (small) {
        if (m_smallDecimals.empty())
            m_smallDecimals.resize(kSmallDecimals, kNil);
    } else if (const Uid found = m_decimals.find(n)) {
        return found;
    }
    // The longest qint64, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    const Uid uid = add(m_w.addAscii(QByteArrayView(digits, end - digits)));
    if (small) {
        m_smallDecimals[size_t(n)] = uid;
        m_smallMade.push_back(quint16(n));
    } else {
        // Kept apart from m_integers, because decimal(70000) is a text object and integer(70000) a
        // number object.
        m_decimals.insert(n, uid);
    }
    return uid;
}

KeyedArchiver::Uid KeyedArchiver::integer(qint64 value)
{
    if (const Uid found = m_integers.find(value))
        return found;
    const Uid uid = add(m_w.addInteger(value));
    m_integers.insert(value, uid);
    return uid;
}

// Bytes are not looked up: equal contents given twice become two objects.
KeyedArchiver::Uid KeyedArchiver::bytes(QByteArrayView value)
{
    return add(m_w.addData(value));
}

// The 0 only holds the place. setArray, setDictionary or the date case of encode must replace it
// before finish, which writes whatever the entry holds.
KeyedArchiver::Uid KeyedArchiver::reserve()
{
    return add(0);
}

// This only makes room and creates no objects. For 1000 dictionaries of 10 fields the object list
// gets room for 11000 more references, one for each dictionary and each value.
void KeyedArchiver::expectDictionaries(size_t count, size_t fields)
{
    // A dictionary is one archived object, with at most one new object per value. In the
    // list it adds its two arrays of references and one reference object per archived object;
    // values mostly repeat (numbers, flags), so only the dictionary and its two arrays are
    // sure to come.
    reserveLarge(m_objects, count * (fields + 1));
    m_w.expect(count * (2 * fields + 5), count * (2 * fields + 6), 0, count * 3);
    // Records mostly hold a text and a large number of their own (a caption, a colour): room
    // for one of each per record spares the tables rehashing as they fill.
    m_texts.reserve(count);
    m_decimals.reserve(count);
}

// The class entry of archived containers, made when first needed.
KeyedArchiver::Uid KeyedArchiver::classUid(Uid &slot, std::initializer_list<const char *> chain)
{
    std::vector<BplistWriter::Ref> names;
    for (const char *name : chain)
        names.push_back(m_w.addString(QString::fromLatin1(name)));
    const BplistWriter::Ref keys[] = {m_w.addString(QStringLiteral("$classname")),
                                      m_w.addString(QStringLiteral("$classes"))};
    // "$classname" is the first name of the chain and "$classes" the whole chain, from the class
    // itself up to its base.
    const BplistWriter::Ref values[] = {names.front(), m_w.addArray(names)};
    // Stored in the caller's member. It is never 0, as index 0 is "$null", so the next container
    // finds the entry made.
    slot = add(m_w.addDictionary(keys, values));
    return slot;
}

inline KeyedArchiver::Uid KeyedArchiver::arrayClass()
{
    return m_arrayClass ? m_arrayClass : classUid(m_arrayClass, {"NSMutableArray", "NSArray", "NSObject"});
}

inline KeyedArchiver::Uid KeyedArchiver::dictionaryClass()
{
    return m_dictionaryClass ? m_dictionaryClass
                             : classUid(m_dictionaryClass, {"NSMutableDictionary", "NSDictionary", "NSObject"});
}

inline KeyedArchiver::Uid KeyedArchiver::dateClass()
{
    return m_dateClass ? m_dateClass : classUid(m_dateClass, {"NSDate", "NSObject"});
}

// container must come from reserve(). The elements are written as references to their objects, so
// the same item may appear in any number of arrays.
void KeyedArchiver::setArray(Uid container, std::span<const Uid> items)
{
    m_refs.clear();
    for (const Uid item : items)
        m_refs.push_back(m_w.addUid(item));
    const BplistWriter::Ref keys[] = {m_nsObjects, m_class};
    const BplistWriter::Ref values[] = {
        m_w.addArray(m_refs), m_w.addUid(arrayClass())};
    // Stored last, because arrayClass() may add the class entry and so move the memory of
    // m_objects.
    m_objects[container] = m_w.addDictionary(keys, values);
}

// keys[i] names values[i], so both spans must have the same length.
void KeyedArchiver::setDictionary(Uid container, std::span<const Uid> keys, std::span<const Uid> values)
{
    // The records of an array mostly hold the same keys: their array is copied.
    BplistWriter::Ref keyArray;
    // The order counts too: after the keys {5, 6}, the keys {6, 5} get an array of their own.
    if (m_lastKeyArray && std::ranges::equal(keys, m_lastKeys)) {
        keyArray = m_w.addCopy(m_lastKeyArray);
    } else {
        m_lastKeys.assign(keys.begin(), keys.end());
        m_refs.clear();
        for (const Uid key : keys)
            m_refs.push_back(m_w.addUid(key));
        keyArray = m_w.addArray(m_refs);
    }
    m_lastKeyArray = keyArray;
    // A record's values fit on the stack: no growth checks per value.
    constexpr size_t kOnStack = 32;
    BplistWriter::Ref onStack[kOnStack];
    std::span<BplistWriter::Ref> valueRefs(onStack, std::min(values.size(), kOnStack));
    // Up to 32 values use the stack array; 40 would use m_refs, which is free again because the
    // key array has been made from it by now.
    if (values.size() > kOnStack) {
        m_refs.resize(values.size());
        valueRefs = m_refs;
    }
    for (size_t i = 0; i < values.size(); ++i)
        valueRefs[i] = m_w.addUid(values[i]);
    const BplistWriter::Ref names[] = {m_nsKeys, m_nsObjects, m_class};
    const BplistWriter::Ref refs[] = {
        keyArray, m_w.addArray(valueRefs),
        m_w.addUid(dictionaryClass())};
    m_objects[container] = m_w.addDictionary(names, refs);
}

std::optional<KeyedArchiver::Uid> KeyedArchiver::value(const PlistValue &v)
{
    return encode(v, 0);
}

// Returns the reference of v after adding everything below it. On nullopt, the containers around
// the refused value keep their unfilled places, so the archiver must then be dropped, as write()
// does.
std::optional<KeyedArchiver::Uid> KeyedArchiver::encode(const PlistValue &v, int depth)
{
    switch (v.type()) {
    case PlistValue::Type::Null:
        return kNil;
    case PlistValue::Type::Text:
        return text(v.toText());
    case PlistValue::Type::Integer:
        return integer(v.toInteger());
    case PlistValue::Type::Real:
        // Reals and Booleans are not looked up, so each one becomes an object of its own.
        return add(m_w.addReal(v.toReal()));
    case PlistValue::Type::Boolean:
        return add(m_w.addBool(v.toBool()));
    case PlistValue::Type::Bytes:
        return bytes(v.toBytes());
    case PlistValue::Type::Date: {
        // Reserved before dateClass() can add its entry, so a date comes before the class it
        // names.
        const Uid uid = reserve();
        const BplistWriter::Ref keys[] = {m_w.addString(QStringLiteral("NS.time")), m_class};
        const BplistWriter::Ref values[] = {m_w.addReal(v.toDate().seconds),
                                            m_w.addUid(dateClass())};
        m_objects[uid] = m_w.addDictionary(keys, values);
        return uid;
    }
    case PlistValue::Type::Array: {
        if (depth >= kMaxDepth)
            return std::nullopt;
        // The place is taken before any child is encoded, which gives a root array in a new
        // archiver reference 1.
        const Uid uid = reserve();
        std::vector<Uid> items;
        items.reserve(v.array().size());
        for (const PlistValue &item : v.array()) {
            const std::optional<Uid> child = encode(item, depth + 1);
            if (!child)
                return std::nullopt;
            items.push_back(*child);
        }
        setArray(uid, items);
        return uid;
    }
    case PlistValue::Type::Dictionary: {
        if (depth >= kMaxDepth)
            return std::nullopt;
        const Uid uid = reserve();
        std::vector<Uid> keys, values;
        keys.reserve(size_t(v.dictionary().size()));
        values.reserve(size_t(v.dictionary().size()));
        for (const auto &[key, value] : v.dictionary()) {
            // The value is encoded before its key is added. In a new archiver {"a": 1} gives the
            // dictionary reference 1, the number 2, the text "a" 3 and the dictionary class 4.
            const std::optional<Uid> child = encode(value, depth + 1);
            if (!child)
                return std::nullopt;
            keys.push_back(text(key));
            values.push_back(*child);
        }
        setDictionary(uid, keys, values);
        return uid;
    }
    // A reference already present in the tree would point into some other object list, so the
    // whole tree is refused.
    case PlistValue::Type::Uid:
        return std::nullopt;
    }
    return std::nullopt;
}

// Call this once, after every container has been filled: the object array takes the entries as
// they stand. "$top" names the root by its reference, so a null root simply refers to object 0.
QByteArray KeyedArchiver::finish(Uid root)
{
    const BplistWriter::Ref objects = m_w.addArray(m_objects);
    const BplistWriter::Ref rootKey = m_w.addString(QStringLiteral("root"));
    const BplistWriter::Ref rootRef = m_w.addUid(root);
    const BplistWriter::Ref top = m_w.addDictionary({&rootKey, 1}, {&rootRef, 1});
    const BplistWriter::Ref keys[] = {m_w.addString(QStringLiteral("$version")),
                                      m_w.addString(QStringLiteral("$archiver")),
                                      m_w.addString(QStringLiteral("$top")),
                                      m_w.addString(QStringLiteral("$objects"))};
    const BplistWriter::Ref values[] = {m_w.addInteger(100000), m_w.addString(QStringLiteral("NSKeyedArchiver")),
                                        top, objects};
    return m_w.finish(m_w.addDictionary(keys, values));
}

namespace keyedarchive {

std::optional<QByteArray> write(const PlistValue &root)
{
    KeyedArchiver archiver;
    const std::optional<KeyedArchiver::Uid> uid = archiver.value(root);
    if (!uid)
        return std::nullopt;
    return archiver.finish(*uid);
}

} // namespace keyedarchive

} // namespace pinloft
