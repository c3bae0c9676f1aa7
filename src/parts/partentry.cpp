/*
 * Reads loosely typed entry values and sorts kinds into groups, ignoring letter case. partKind
 * gives a kind its listed spelling, so callers can compare the result exactly, while partInt
 * brings numbers, Booleans and text to one integer form.
 */
#include "parts/partentry.h"

#include "common/filenames.h"
#include "document/model/cardkinds.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <limits>

namespace pinloft {

namespace {

bool oneOf(const QString &kind, std::initializer_list<const char *> kinds)
{
    for (const char *k : kinds) {
        if (kind.compare(QLatin1StringView(k), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

qint64 clamp32(double n)
{
    constexpr double lo = std::numeric_limits<qint32>::min();
    constexpr double hi = std::numeric_limits<qint32>::max();
    // Clamped before the cast, because converting a double outside the range of qint64 is
    // undefined: 3000000000 gives 2147483647, and -2.7 gives -2.
    return qint64(std::trunc(std::clamp(n, lo, hi)));
}

} // namespace

bool partIsTextKind(const QString &kind)
{
    return oneOf(kind, {"text", "text2"});
}

bool partHasPicture(const QString &kind)
{
    return oneOf(kind, {"pict", "pictFile", "tbloFile"});
}

bool partIsLinkKind(const QString &kind)
{
    return cardkind::isLink(kind, Qt::CaseInsensitive);
}

bool partHasItemText(const QString &kind)
{
    return oneOf(kind, {"text", "text2", "textFile", "child", "webFile", "mailFile", "binder"});
}

QString partKind(const PartEntry &entry)
{
    const QString kind = partText(entry.kind);
    for (const QLatin1StringView k : cardkind::All) {
        if (gSameText(kind, k))
            return k;
    }
    // A kind that is not in the list keeps the spelling it was stored with.
    return kind;
}

qint64 partInt(const PlistValue &value)
{
    switch (value.type()) {
    case PlistValue::Type::Integer:
    case PlistValue::Type::Real:
    case PlistValue::Type::Boolean:
        return clamp32(value.toReal());
    case PlistValue::Type::Text: {
        // Trailing text is ignored and exponents are not read: "12.9pt" gives 12 and "1e3" gives
        // 1.
        static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)"));
        const QRegularExpressionMatch m = number.match(value.toText());
        return m.hasMatch() ? clamp32(m.captured(0).trimmed().toDouble()) : 0;
    }
    default:
        return 0;
    }
}

} // namespace pinloft
