/*
 * Unpacks TAB-joined texts into a part entry: each reader splits its text once and copies the
 * pieces by position, so the order of the fields is the format. The readers set separate members
 * and may run in any order.
 */
#include "document/archive/partentryfields.h"

#include <QStringList>

namespace pinloft {

namespace {

// Field i of the fields; empty text past their end.
QString field(const QStringList &fields, qsizetype i)
{
    return i < fields.size() ? fields[i] : QStringLiteral("");
}

// A text that is present stays text, so "1" is kept as the string "1"; only an empty field takes
// the substitute with its own type.
PlistValue textOr(const QString &text, PlistValue substitute)
{
    return text.isEmpty() ? substitute : PlistValue(text);
}

QStringList fieldsOf(const QString &packed)
{
    // Empty pieces are kept, so an empty field does not shift those after it.
    return packed.split(u'\t');
}

} // namespace

void gPartEntryReadInfo(PartEntry &entry, const QString &packed)
{
    const QStringList fields = fieldsOf(packed);
    entry.kind = field(fields, 0);
    entry.frame = field(fields, 1);
    entry.bkclr = field(fields, 2);
    entry.locked = textOr(field(fields, 3), false);
    entry.effect = textOr(field(fields, 4), false);
    entry.uflg = textOr(field(fields, 5), 0);
    entry.effStr = QStringLiteral("");
}

void gPartEntryReadXywh(PartEntry &entry, const QString &packed)
{
    const QStringList fields = fieldsOf(packed);
    entry.x = field(fields, 0);
    entry.y = field(fields, 1);
    entry.w = field(fields, 2);
    entry.h = field(fields, 3);
}

void gPartEntryReadSxSy(PartEntry &entry, const QString &packed)
{
    const QStringList fields = fieldsOf(packed);
    entry.Sx = field(fields, 0);
    entry.Sy = field(fields, 1);
}

} // namespace pinloft
