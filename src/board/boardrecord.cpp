/*
 * Writes items and figures as tab-separated records, and turns such records back into values for
 * making them. The kind in the first field decides which further fields exist: the small kind
 * tests at the top serve both directions, so the writer, the field counts and the reader have to
 * change together. Reading first compares the field count with the kind's layouts, then picks
 * fields by position and brings coordinates, sizes and pens within bounds. Text, style and
 * pictures are passed beside the record.
 */
#include "board/boardrecord.h"

#include "common/cautiondlg.h"
#include "document/archive/attributedarchive.h"
#include "document/model/recordbounds.h"

#include <QStringList>

#include <cmath>

namespace pinloft {

namespace {

const QChar kTab = QLatin1Char('\t');

bool isOneOf(const QString &kind, std::initializer_list<const char16_t *> kinds)
{
    for (const char16_t *k : kinds)
        if (kind == QStringView(k))
            return true;
    return false;
}

// Kinds listed here and in hasPath too (pictFile, tbloFile) write the scale before the path.
bool hasScale(const QString &kind)
{
    return isOneOf(kind, {u"pict", u"pictFile", u"tbloFile"});
}

bool hasPath(const QString &kind)
{
    return isOneOf(kind, {u"textFile", u"pictFile", u"tbloFile", u"child", u"webFile", u"mailFile", u"binder"});
}

bool hasText(const QString &kind)
{
    return isOneOf(kind, {u"text", u"textFile", u"child", u"webFile", u"mailFile", u"binder"});
}

QString num(qint64 n)
{
    return QString::number(n);
}

QString flag(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// The current and older field counts of an item kind; {0, 0} for another kind.
std::pair<qint64, qint64> fieldCounts(const QString &kind)
{
    // Eleven is the number of fields every item writes, from kind to height; the older layout has
    // three fewer. Scale and path each add one, hence 12 and 13 below.
    if (kind == QLatin1String("text"))
        return {11, 8};
    if (isOneOf(kind, {u"textFile", u"pict", u"child", u"webFile", u"mailFile", u"binder"}))
        return {12, 9};
    if (isOneOf(kind, {u"pictFile", u"tbloFile"}))
        return {13, 10};
    return {0, 0};
}

// Kind, pen, colour and the two points.
constexpr qint64 kFigurePlacedFields = 7;

// The sum is made in double, so a huge field plus the offset cannot overflow an integer before it
// is bounded.
qint64 position(const QString &field, qint64 offset)
{
    return recordbounds::coordinate(recordNumber(field) + double(offset));
}

} // namespace

bool isItemKind(const QString &kind)
{
    return fieldCounts(kind).first > 0;
}

// The deletion mark "del" is neither an item nor a figure kind, so a record of a deleted object
// makes nothing.
bool isFigureKind(const QString &kind)
{
    return isOneOf(kind, {u"line", u"lineTE", u"lineTB", u"rect", u"oval"});
}

QString boardObjectRecord(const ItemRecord &item)
{
    const QString kind = item.kind.value_or(QString());
    const bool effect = item.effect().value_or(false);
    // The order is what boardObjectFromRecord counts on. With the effect off its string is written
    // empty but keeps its place, otherwise the fields after it would shift.
    QStringList f{kind,
                  num(item.frame.value_or(0)),
                  num(item.bkclr.value_or(0)),
                  flag(item.locked.value_or(false)),
                  flag(effect),
                  effect ? item.effStr().value_or(QString()) : QString(),
                  num(item.uflg.value_or(0)),
                  num(item.x.value_or(0)),
                  num(item.y.value_or(0)),
                  num(item.w.value_or(0)),
                  num(item.h.value_or(0))};
    if (hasScale(kind))
        f << num(item.scale.value_or(100));
    if (hasPath(kind))
        f << item.path.value_or(QString());
    return f.join(kTab);
}

QString boardObjectRecord(const FigureRecord &figure)
{
    return QStringList{figure.kind.value_or(QString()),  num(figure.pen.value_or(1)),
                       num(figure.color.value_or(0)),    num(figure.x1.value_or(0)),
                       num(figure.y1.value_or(0)),       num(figure.x2.value_or(0)),
                       num(figure.y2.value_or(0)),       num(figure.colorF.value_or(-1))}
        .join(kTab);
}

BoardObjectValues boardObjectValues(const ItemRecord &item)
{
    BoardObjectValues v;
    v.record = boardObjectRecord(item);
    const QString kind = item.kind.value_or(QString());
    if (kind == QLatin1String("text")) {
        v.text = item.item.value_or(QString());
        // A card may hold its text only in the styled archive; the plain text is then taken from
        // there.
        if (v.text.isEmpty() && item.itemA)
            v.text = attributedPlainText(*item.itemA).value_or(QString());
        v.style = item.style().value_or(QByteArray());
        v.styledText = item.itemA;
    } else if (hasText(kind)) {
        v.text = item.item.value_or(QString());
    }
    if (hasScale(kind) && item.pict() && !item.pict()->isNull())
        v.picture = item.pict();
    return v;
}

BoardObjectValues boardObjectValues(const FigureRecord &figure)
{
    BoardObjectValues v;
    v.record = boardObjectRecord(figure);
    return v;
}

QString recordField(const QString &record, qint64 n)
{
    if (n < 1)
        return {};
    // Empty fields are kept by the split, so positions stay true even where two tabs meet.
    const QStringList fields = record.split(kTab);
    return n <= fields.size() ? fields[n - 1] : QString();
}

double recordNumber(const QString &field)
{
    // The longest decimal number at the start: sign, digits, one fraction.
    qsizetype i = 0;
    if (i < field.size() && (field[i] == QLatin1Char('-') || field[i] == QLatin1Char('+')))
        ++i;
    const qsizetype digitsStart = i;
    // isDigit also accepts digits of other scripts; the limit keeps to ASCII.
    while (i < field.size() && field[i].isDigit() && field[i].unicode() < 128)
        ++i;
    bool digits = i > digitsStart;
    if (i < field.size() && field[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        while (j < field.size() && field[j].isDigit() && field[j].unicode() < 128)
            ++j;
        if (j > i + 1)
            digits = true;
        i = j;
    }
    // A sign or point alone is no number, while ".5" gives 0.5. Exponents are not read: "1e5"
    // gives 1.
    if (!digits)
        return 0;
    bool ok = false;
    const double value = field.left(i).toDouble(&ok);
    // A run of digits too long for a double counts as 0, not as infinity.
    return ok && std::isfinite(value) ? value : 0;
}

qint64 recordInteger(const QString &field)
{
    const double v = std::trunc(recordNumber(field));
    // Beyond what an integer holds the field means nothing sensible.
    return std::abs(v) < 9.0e18 ? qint64(v) : 0;
}

qint64 ClipboardGetVchk(const QString &record, const QString &kind)
{
    const auto [current, older] = fieldCounts(kind);
    Q_UNUSED(older);
    // Fields are one more than tabs: a "text" record with 10 tabs has 11 fields and gives 3, one
    // with 7 tabs gives 0.
    const qint64 count = record.count(kTab) + 1;
    return current > 0 && count == current ? 3 : 0;
}

// At most one of item and figure is set; when both are empty the record made nothing. The offset
// moves positions only, never sizes.
BoardObjectMake boardObjectFromRecord(const QString &record, const QString &text, const QByteArray &style,
                                      const std::optional<Picture> &picture, qint64 dx, qint64 dy)
{
    BoardObjectMake made;
    const QString kind = recordField(record, 1);
    const auto field = [&record](qint64 n) { return recordField(record, n); };
    const qint64 fields = record.count(kTab) + 1;
    // A record cut short has no placement to make sound: nothing is made of it.
    if (isItemKind(kind) && fields >= fieldCounts(kind).second) {
        UndoItemMake v;
        v.itemkind = kind;
        v.frame = recordInteger(field(2));
        v.bkclr = recordInteger(field(3));
        v.locked = recordInteger(field(4)) >= 1;
        // Every field after the lock flag is found through this shift. In a "text" record x is
        // field 8 in the current layout (3 + 5) and field 5 in the older one.
        const qint64 l = ClipboardGetVchk(record, kind);
        if (l == 3) {
            v.ef = recordInteger(field(5)) >= 1;
            v.efs = v.ef ? field(6) : QString();
            v.uflg = recordInteger(field(7));
        }
        v.x = position(field(l + 5), dx);
        v.y = position(field(l + 6), dy);
        v.w = recordbounds::size(recordNumber(field(l + 7)));
        v.h = recordbounds::size(recordNumber(field(l + 8)));
        if (hasScale(kind)) {
            v.scale = recordInteger(field(l + 9));
            if (picture)
                v.picture = *picture;
        }
        // The path follows the scale where the kind has one: field 13 of a current "pictFile", but
        // field 12 of a current "textFile".
        if (hasPath(kind))
            v.path = field(hasScale(kind) ? l + 10 : l + 9);
        if (hasText(kind))
            v.st = text;
        if (kind == QLatin1String("text"))
            v.sy = style;
        made.item = v;
    } else if (isFigureKind(kind) && fields >= kFigurePlacedFields) {
        UndoFigureMake f;
        f.kind = kind;
        f.pen = recordbounds::pen(kind, recordInteger(field(2)));
        f.color = recordInteger(field(3));
        // Both end points take the same offset, so the figure keeps its shape unless a bound cuts
        // a coordinate.
        f.x1 = position(field(4), dx);
        f.y1 = position(field(5), dy);
        f.x2 = position(field(6), dx);
        f.y2 = position(field(7), dy);
        f.colorF = recordInteger(field(8));
        made.figure = f;
    }
    return made;
}

// Only shows the message and returns no answer; dropping the record is up to the caller.
void refuseBoardRecord(QObject *parent)
{
    gCautionDlg1(parent, QStringLiteral("オブジェクトのデータが壊れているため、作成できません。"), QString());
}

} // namespace pinloft
