#pragma once
// One value type for property-list-shaped data: what keyed archives, undo change records and
// the clipboard record exchange. Containers are shared on copy and detach on change, so
// passing values around is cheap.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace pinloft {

class PlistValue;
class PlistDictionary;
using PlistArray = std::vector<PlistValue>;

// A date as Cocoa keeps it: seconds since 2001-01-01 00:00:00 UTC.
struct PlistDate {
    double seconds = 0;
    static PlistDate fromDateTime(const QDateTime &dateTime);
    QDateTime toDateTime() const;
    friend bool operator==(const PlistDate &, const PlistDate &) = default;
};

// An object reference inside a keyed archive.
struct PlistUid {
    quint64 value = 0;
    friend bool operator==(const PlistUid &, const PlistUid &) = default;
};

class PlistValue
{
public:
    enum class Type { Null, Integer, Real, Boolean, Text, Bytes, Date, Array, Dictionary, Uid };

    PlistValue() = default;
    PlistValue(int value) : m_v(qint64(value)) {}
    PlistValue(qint64 value) : m_v(value) {}
    PlistValue(double value) : m_v(value) {}
    PlistValue(bool value) : m_v(value) {}
    PlistValue(const QString &value) : m_v(value) {}
    PlistValue(const char *) = delete; // say whether it is text or bytes
    PlistValue(const QByteArray &value) : m_v(value) {}
    PlistValue(PlistDate value) : m_v(value) {}
    PlistValue(PlistUid value) : m_v(value) {}
    PlistValue(PlistArray value);
    PlistValue(PlistDictionary value);

    Type type() const { return Type(m_v.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Each gives its type's empty value when the value is of another type, except that
    // integers, reals and Booleans convert among themselves.
    qint64 toInteger() const;
    double toReal() const;
    bool toBool() const;
    QString toText() const;
    QByteArray toBytes() const;
    PlistDate toDate() const;
    PlistUid toUid() const;
    const PlistArray &array() const;
    const PlistDictionary &dictionary() const;

    // Writable access; turns the value into an empty container of that kind first when it
    // is of another type.
    PlistArray &mutableArray();
    void append(PlistValue value) { mutableArray().push_back(std::move(value)); }

    friend bool operator==(const PlistValue &a, const PlistValue &b);

private:
    std::variant<std::monostate, qint64, double, bool, QString, QByteArray, PlistDate,
                 std::shared_ptr<PlistArray>, std::shared_ptr<PlistDictionary>, PlistUid>
        m_v;
};

// A dictionary that keeps its keys in the order in which they were set.
class PlistDictionary
{
public:
    using Entry = std::pair<QString, PlistValue>;

    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    bool contains(QStringView key) const { return find(key) != nullptr; }
    // The value under the key; a null value when the key is missing.
    PlistValue value(QStringView key) const;
    const PlistValue *find(QStringView key) const;
    // Sets the value, keeping the key's position when it is there already.
    void insert(const QString &key, PlistValue value);
    // Appends without looking for the key: for builders that set each key once.
    void append(const QString &key, PlistValue value) { m_entries.emplace_back(key, std::move(value)); }
    void reserve(qsizetype n) { m_entries.reserve(size_t(n)); }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    friend bool operator==(const PlistDictionary &, const PlistDictionary &) = default;

private:
    std::vector<Entry> m_entries;
};

} // namespace pinloft
