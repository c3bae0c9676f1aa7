// Group change records: the whole group list before and after a change ("makeGroup") and the
// group numbers of the members of a dissolved group ("clear"). Numbers are 32-bit and names
// byte runs, so no document size or name length is out of reach.
#include "document/page/page.h"
#include "document/undo/undokinds_p.h"

namespace pinloft {

namespace {

// Counts an entry with an empty name, 9 bytes; a longer name adds to it. The reader is given this
// as the least size of an entry when it reads the last index.
constexpr qint64 kGroupEntryBytes = 4 + 4 + 1; // number, name length, shown
constexpr qint64 kMemberEntryBytes = 3 * 4;    // object, group before, group after

// Makes the key of one entry: "noI" and 0 give "noI0".
QString indexed(const char *prefix, qint64 k)
{
    return QString::fromLatin1(prefix) + QString::number(k);
}

// The stored maximum is the last index, not a count: 2 means the three entries 0, 1 and 2, and -1
// means none. Side B looks up "maxB", then "gnoB0", "gnamB0", "gactB0" and so on.
void putGroups(UndoFieldWriter &out, const UndoRecord &record, char side)
{
    const QString max = QStringLiteral("max") + QLatin1Char(side);
    out.int32Of(max);
    const qint64 last = record.value(max).toInteger();
    // Testing ok() on each round ends the loop at the first failure, however large the maximum is.
    for (qint64 k = 0; k <= last && out.ok(); ++k) {
        out.int32Of(QStringLiteral("gno%1%2").arg(side).arg(k));
        out.textOf(QStringLiteral("gnam%1%2").arg(side).arg(k));
        out.booleanOf(QStringLiteral("gact%1%2").arg(side).arg(k));
    }
}

void putMembers(UndoFieldWriter &out, const UndoRecord &record, const char *max, char side)
{
    out.int32Of(QString::fromLatin1(max));
    const qint64 last = record.value(QString::fromLatin1(max)).toInteger();
    for (qint64 k = 0; k <= last && out.ok(); ++k) {
        out.int32Of(QStringLiteral("no%1%2").arg(side).arg(k));
        out.int32Of(QStringLiteral("before%1%2").arg(side).arg(k));
        out.int32Of(QStringLiteral("after%1%2").arg(side).arg(k));
    }
}

// These records have no entry in the layout table, since their length varies with the number of
// groups or members. The order here must be kept in step with get by hand. No object number is
// written, as a group change concerns no single object.
void put(UndoFieldWriter &out, const UndoRecord &record, UndoPictures &)
{
    out.beginRecord(record);
    out.pstring(QStringLiteral("group"));
    out.pstringOf(QStringLiteral("key"));
    const QString key = record.key();
    if (key == QLatin1String("makeGroup")) {
        putGroups(out, record, 'B');
        putGroups(out, record, 'A');
    } else if (key == QLatin1String("clear")) {
        putMembers(out, record, "maxItem", 'I');
        putMembers(out, record, "maxFig", 'F');
    }
}

// Reads in the order putGroups writes: last index, then number, name and shown flag for each
// entry. The index is set in the record, because apply takes its loop limit from there.
void getGroups(UndoFieldReader &in, UndoRecord &record, char side)
{
    const qint64 last = in.lastIndex(kGroupEntryBytes);
    record.set(QStringLiteral("max") + QLatin1Char(side), last);
    for (qint64 k = 0; k <= last && in.ok(); ++k) {
        in.int32To(record, QStringLiteral("gno%1%2").arg(side).arg(k));
        in.textTo(record, QStringLiteral("gnam%1%2").arg(side).arg(k));
        in.booleanTo(record, QStringLiteral("gact%1%2").arg(side).arg(k));
    }
}

// The counterpart of putMembers. All three numbers of an entry have a fixed width, so the entry
// size is exact here.
void getMembers(UndoFieldReader &in, UndoRecord &record, const char *max, char side)
{
    const qint64 last = in.lastIndex(kMemberEntryBytes);
    record.set(QString::fromLatin1(max), last);
    for (qint64 k = 0; k <= last && in.ok(); ++k) {
        in.int32To(record, QStringLiteral("no%1%2").arg(side).arg(k));
        in.int32To(record, QStringLiteral("before%1%2").arg(side).arg(k));
        in.int32To(record, QStringLiteral("after%1%2").arg(side).arg(k));
    }
}

// The kind has been read before this is called. The key decides which lists follow; with an
// unknown key nothing more is read, just as put writes nothing more.
UndoRecord get(UndoFieldReader &in, const UndoPictures &)
{
    UndoRecord record;
    record.set(QStringLiteral("kind"), QStringLiteral("group"));
    in.pstringTo(record, QStringLiteral("key"));
    const QString key = record.key();
    if (key == QLatin1String("makeGroup")) {
        getGroups(in, record, 'B');
        getGroups(in, record, 'A');
    } else if (key == QLatin1String("clear")) {
        getMembers(in, record, "maxItem", 'I');
        getMembers(in, record, "maxFig", 'F');
    }
    return record;
}

// A "makeGroup" record replaces the list as a whole and refers to no object, so it always passes.
// For "clear" every item and figure number is tested before apply changes anything, so a bad
// member cannot leave the group half restored. The direction does not matter: both touch the same
// objects.
QString check(const Page &page, const UndoRecord &record, bool)
{
    if (record.key() != QLatin1String("clear"))
        return {};
    for (qint64 k = 0; k <= record.value(u"maxItem").toInteger(); ++k) {
        const QString problem = undoCheckItemNumber(page, record.value(indexed("noI", k)).toInteger());
        if (!problem.isEmpty())
            return problem;
    }
    for (qint64 k = 0; k <= record.value(u"maxFig").toInteger(); ++k) {
        const QString problem = undoCheckFigureNumber(page, record.value(indexed("noF", k)).toInteger());
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

// Does not test the member numbers again, so check must have passed first.
void apply(Page &page, const UndoRecord &r, bool undo)
{
    const QString key = r.key();
    if (key == QLatin1String("makeGroup")) {
        const char side = undo ? 'B' : 'A';
        // The list is built apart and then replaces the page's list, so groups missing from the
        // restored side disappear and the order is that of the record.
        GroupRecords groups;
        const qint64 last = r.value(QString(QStringLiteral("max") + QLatin1Char(side))).toInteger();
        for (qint64 k = 0; k <= last; ++k) {
            GroupRecord group;
            group.gno = r.value(QStringLiteral("gno%1%2").arg(side).arg(k)).toInteger();
            group.gnam = r.value(QStringLiteral("gnam%1%2").arg(side).arg(k)).toText();
            group.gact = r.value(QStringLiteral("gact%1%2").arg(side).arg(k)).toBool();
            groups.append(group);
        }
        page.pGroup = groups;
    } else if (key == QLatin1String("clear")) {
        // Each member has its own stored number for both directions. For undo, entry 0 of the
        // items reads "beforeI0" and puts it into the item named by "noI0".
        const char *value = undo ? "before" : "after";
        for (qint64 k = 0; k <= r.value(u"maxItem").toInteger(); ++k)
            page.pCItem[r.value(indexed("noI", k)).toInteger()].gno =
                r.value(QString(QString::fromLatin1(value) + QStringLiteral("I%1").arg(k))).toInteger();
        // Figures are numbered separately from items, so they have their own list and the letter
        // F. A last index of -1 skips the loop when the group had no figures.
        for (qint64 k = 0; k <= r.value(u"maxFig").toInteger(); ++k)
            page.pDItem[r.value(indexed("noF", k)).toInteger()].gno =
                r.value(QString(QString::fromLatin1(value) + QStringLiteral("F%1").arg(k))).toInteger();
    }
}

} // namespace

const UndoKind &undoGroupKind()
{
    static const UndoKind kind{"group", put, get, check, apply};
    return kind;
}

} // namespace pinloft
