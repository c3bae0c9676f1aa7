/*
 * Slow paths behind the inline match and integerOf: one finds an archived key's place in the key
 * table, the other reads archived text as a number, giving 0 where none can be read.
 */
#include "document/archive/cocoaserialize_p.h"

#include <charconv>
#include <cmath>

namespace pinloft::serialize {

KeyMatcher::KeyMatcher(std::span<const QLatin1StringView> keys, quint32 objectCount)
    : m_keys(keys), m_known(objectCount, 0)
{
}

int KeyMatcher::compare(const ArchivedObject &key)
{
    qint8 &known = m_known[key.uid()];
    // Noted before comparing, so a key that is no text or matches nothing is not compared again.
    known = 1;
    if (!key.isText())
        return -1;
    const QString text = key.toText();
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (text == m_keys[i]) {
            // A qint8 limits the table to 126 keys.
            known = qint8(i + 2);
            break;
        }
    }
    return known - 2;
}

namespace {

double parseNumber(const char *p, const char *end)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    // from_chars accepts neither leading blanks nor a plus sign.
    if (p < end && *p == '+')
        ++p;
    double v = 0;
    const auto result = std::from_chars(p, end, v);
    // Text such as "inf" or "1e999" also gives 0.
    if (result.ec != std::errc() || !std::isfinite(v))
        return 0;
    return v;
}

} // namespace

double numberOf(const ArchivedObject &value)
{
    if (!value.isText())
        return value.toReal();
    const QByteArrayView ascii = value.asciiView();
    if (!ascii.isEmpty())
        return parseNumber(ascii.data(), ascii.data() + ascii.size());
    // Characters outside Latin-1 become '?', which ends the number.
    const QByteArray latin = value.toText().toLatin1();
    return parseNumber(latin.constData(), latin.constData() + latin.size());
}

qint64 toInt64(double value)
{
    return PlistValue(value).toInteger();
}

qint64 integerOfNumber(const ArchivedObject &value)
{
    // "-12.9pt" reads as -12.9 and becomes -12.
    return toInt64(numberOf(value));
}

} // namespace pinloft::serialize
