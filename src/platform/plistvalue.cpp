/*
 * Implements the conversions, comparison and copy-on-write of a variant-based value and its
 * ordered dictionary. Arrays and dictionaries sit behind shared pointers: copies of a value share
 * them, the const accessors read them in place, and mutableArray() passes through detached() so
 * that a change stays in one copy. type() is the variant's index, so the enum and the variant's
 * alternatives must keep the same order.
 */
#include "platform/plistvalue.h"

#include <cmath>
#include <limits>

namespace pinloft {

namespace {

const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

// Gives p a container that no other value shares, replacing the pointer in place. The copy is one
// level deep: nested containers stay shared until they are changed themselves.
template<class T>
std::shared_ptr<T> &detached(std::shared_ptr<T> &p)
{
    if (!p)
        p = std::make_shared<T>();
    else if (p.use_count() > 1)
        p = std::make_shared<T>(*p);
    return p;
}

} // namespace

PlistDate PlistDate::fromDateTime(const QDateTime &dateTime)
{
    // Goes through whole milliseconds, so 1500 ms after the reference date gives 1.5; dates before
    // it give negative seconds.
    return {double(referenceDate().msecsTo(dateTime)) / 1000.0};
}

QDateTime PlistDate::toDateTime() const
{
    // Rounds because products can fall just short: 1.005 * 1000.0 is slightly below 1005 and would
    // lose a millisecond if truncated.
    return referenceDate().addMSecs(qint64(std::llround(seconds * 1000.0)));
}

PlistValue::PlistValue(PlistArray value) : m_v(std::make_shared<PlistArray>(std::move(value))) {}

PlistValue::PlistValue(PlistDictionary value)
    : m_v(std::make_shared<PlistDictionary>(std::move(value)))
{
}

qint64 PlistValue::toInteger() const
{
    switch (type()) {
    case Type::Integer:
        return std::get<qint64>(m_v);
    case Type::Real: {
        const double d = std::get<double>(m_v);
        // Truncates as Cocoa's integer accessors do; out-of-range reals are clamped.
        if (!(d == d))
            return 0;
        // The bound is 2^63, one above the largest qint64; converting a double from there on is
        // undefined, hence the clamp before the cast.
        if (d >= 9.2233720368547758e18)
            return std::numeric_limits<qint64>::max();
        if (d <= -9.2233720368547758e18)
            return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    case Type::Boolean:
        return std::get<bool>(m_v) ? 1 : 0;
    default:
        return 0;
    }
}

double PlistValue::toReal() const
{
    switch (type()) {
    case Type::Integer:
        // Beyond 2^53 not every integer has a double of its own: 9007199254740993 becomes
        // 9007199254740992.
        return double(std::get<qint64>(m_v));
    case Type::Real:
        return std::get<double>(m_v);
    case Type::Boolean:
        return std::get<bool>(m_v) ? 1 : 0;
    default:
        return 0;
    }
}

bool PlistValue::toBool() const
{
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(m_v);
    case Type::Integer:
        return std::get<qint64>(m_v) != 0;
    case Type::Real:
        // A fraction counts as true: 0.5 gives true here although toInteger() gives 0.
        return std::get<double>(m_v) != 0;
    default:
        return false;
    }
}

QString PlistValue::toText() const
{
    return type() == Type::Text ? std::get<QString>(m_v) : QString();
}

QByteArray PlistValue::toBytes() const
{
    return type() == Type::Bytes ? std::get<QByteArray>(m_v) : QByteArray();
}

PlistDate PlistValue::toDate() const
{
    return type() == Type::Date ? std::get<PlistDate>(m_v) : PlistDate();
}

PlistUid PlistValue::toUid() const
{
    return type() == Type::Uid ? std::get<PlistUid>(m_v) : PlistUid();
}

const PlistArray &PlistValue::array() const
{
    // Static, because the function returns a reference that must outlive the call.
    static const PlistArray empty;
    if (type() != Type::Array)
        return empty;
    return *std::get<std::shared_ptr<PlistArray>>(m_v);
}

const PlistDictionary &PlistValue::dictionary() const
{
    static const PlistDictionary empty;
    if (type() != Type::Dictionary)
        return empty;
    return *std::get<std::shared_ptr<PlistDictionary>>(m_v);
}

// The reference must not be kept across a copy of this value: the copy shares the array and would
// see later writes made through it.
PlistArray &PlistValue::mutableArray()
{
    if (type() != Type::Array)
        m_v = std::make_shared<PlistArray>();
    return *detached(std::get<std::shared_ptr<PlistArray>>(m_v));
}

bool operator==(const PlistValue &a, const PlistValue &b)
{
    // No conversion takes place here, so Integer 1 and Real 1.0 are unequal.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    // Comparing the variants would compare the shared pointers' addresses, so containers are
    // compared by their contents.
    case PlistValue::Type::Array:
        return a.array() == b.array();
    case PlistValue::Type::Dictionary:
        // Entries are compared in sequence, so the same pairs in another order are unequal.
        return a.dictionary() == b.dictionary();
    default:
        return a.m_v == b.m_v;
    }
}

// Scans from the front, so the first of two equal keys wins. The pointer is good only until the
// dictionary next grows.
const PlistValue *PlistDictionary::find(QStringView key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

PlistValue PlistDictionary::value(QStringView key) const
{
    const PlistValue *found = find(key);
    return found ? *found : PlistValue();
}

void PlistDictionary::insert(const QString &key, PlistValue value)
{
    for (Entry &entry : m_entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    m_entries.emplace_back(key, std::move(value));
}

} // namespace pinloft
