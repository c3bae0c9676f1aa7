/*
 * Turns the loosely typed values of palette entries into text or a truth value, choosing the
 * conversion by the type each value holds.
 */
#include "document/model/records.h"

namespace pinloft {

QString partText(const PlistValue &value)
{
    switch (value.type()) {
    case PlistValue::Type::Integer:
        return QString::number(value.toInteger());
    case PlistValue::Type::Real:
        // QString::number keeps six significant digits here, so 0.1234567 becomes "0.123457".
        return QString::number(value.toReal());
    case PlistValue::Type::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case PlistValue::Type::Text:
        return value.toText();
    default:
        return QString();
    }
}

bool partBool(const PlistValue &value)
{
    if (value.type() != PlistValue::Type::Text)
        return value.toReal() >= 1;
    const QString text = value.toText().trimmed();
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double n = text.toDouble(&ok);
    // Text that is no number, such as "yes" or an empty string, counts as false; "0.5" is false
    // and "1" is true.
    return ok && n >= 1;
}

} // namespace pinloft
