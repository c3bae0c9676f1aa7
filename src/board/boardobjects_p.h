#pragma once
// Helpers shared by the board's object operations (objects/) and its other parts.
#include "document/model/records.h"
#include "document/undo/undorecord.h"

#include <QByteArray>
#include <QString>

namespace pinloft {

class Board;
class Page;

// The undo record of a card's texts (plain, style runs and styled) becoming the ones given.
UndoRecord cardTextRecord(qint64 no, const ItemRecord &card, const QByteArray &after, const QString &afterItem,
                          const QByteArray &afterStyle);


// The archived styled text of a card holding text: the text in the document's font and size,
// black, with vertical glyph forms when uflg is 1.
QByteArray cardStyledArchive(const Page &page, const QString &text, qint64 uflg);


} // namespace pinloft

#include <QStringList>

namespace pinloft {

class Page;
struct GroupRecord;

// The group popup of the settings dialogs: one row per group, in list order, and the row of
// the first group with that number (0 when none has it).
QStringList groupNames(const Page &page);
qint64 groupRowOf(const Page &page, qint64 gno);
// The group record of a popup row; none for a row outside the list (the object keeps its group).
const GroupRecord *groupAtRow(const Page &page, qint64 row);

// Gives object n of records (items "item", figures "fig") the kind "del", recorded first as
// one undo step by record (false: refused); false when nothing was deleted.
template <typename Records, typename Record>
bool deleteObject(Records &records, qint64 n, const QString &objectClass, Record &&record)
{
    if (n < 1 || n >= records.size() || records[n].kind.value_or(QString()) == QLatin1String("del"))
        return false;
    UndoRecord r;
    r.set(QStringLiteral("kind"), objectClass)
        .set(QStringLiteral("no"), n)
        .set(QStringLiteral("key"), QStringLiteral("del"))
        .set(QStringLiteral("before"), records[n].kind.value_or(QString()))
        .set(QStringLiteral("after"), QStringLiteral("del"));
    if (!record(UndoStep{r}))
        return false;
    records[n].kind = QStringLiteral("del");
    return true;
}

} // namespace pinloft
