/*
 * Parses the oldest single-file document as one forward stream: a scrambled header, settings,
 * items, then figures. Each section starts where the previous one stopped, so the order of the
 * reads is the format itself. The reader's ok state carries a failure from the nested readers to
 * the final status. Numbers, flags and fields come out of separated strings through small helpers
 * that turn missing text into defaults rather than errors.
 */
#include "document/archive/oldformat.h"

#include "platform/binarystream.h"
#include "common/numberscan.h"
#include "common/textencoding.h"
#include "document/model/cardkinds.h"
#include "document/archive/enigma.h"

#include <cmath>
#include <limits>

namespace pinloft {

namespace {

std::optional<ItemRecord> readHead(BinaryReader &in)
{
    const std::optional<QByteArray> head = in.readPString();
    const std::optional<QByteArray> geometry = in.readPString();
    if (!head || !geometry)
        return std::nullopt;
    ItemRecord item;
    // The strings read here give no group number, so the item goes into group 0.
    item.gno = 0;
    item.kind = QString::fromLatin1(gOldField(*head, '\t', 1));
    item.frame = gOldNumber(gOldField(*head, '\t', 2));
    item.bkclr = gOldNumber(gOldField(*head, '\t', 3));
    item.locked = gOldFlag(gOldField(*head, '\t', 4));
    item.uflg = gOldNumber(gOldField(*head, '\t', 5));
    item.x = gOldNumber(gOldField(*geometry, '\t', 1));
    item.y = gOldNumber(gOldField(*geometry, '\t', 2));
    item.w = gOldNumber(gOldField(*geometry, '\t', 3));
    item.h = gOldNumber(gOldField(*geometry, '\t', 4));
    item.selected = false;
    item.setEffect(false);
    return item;
}

std::optional<OldItem> readItem(BinaryReader &in)
{
    std::optional<ItemRecord> head = readHead(in);
    if (!head)
        return std::nullopt;
    OldItem item{std::move(*head), std::nullopt, {}};
    // Taken from the item because head has been moved from; readHead has set the kind, so the
    // dereference holds.
    const QString kind = *item.record.kind;
    if (kind == u"text") {
        const std::optional<QByteArray> text = in.readBytes32();
        if (!text)
            return std::nullopt;
        item.text = *text;
    }
    // The tail must be consumed even when its values are not needed, or its bytes would be read as
    // the head of the next item.
    if (!gReadOldItemTail(in, item))
        return std::nullopt;
    return item;
}

std::optional<FigureRecord> readFigure(BinaryReader &in)
{
    const std::optional<QByteArray> head = in.readPString();
    const std::optional<QByteArray> start = in.readPString();
    const std::optional<QByteArray> end = in.readPString();
    if (!head || !start || !end)
        return std::nullopt;
    FigureRecord figure;
    figure.gno = 0;
    figure.kind = QString::fromLatin1(gOldField(*head, '\t', 1));
    figure.color = gOldNumber(gOldField(*head, '\t', 2));
    figure.pen = gOldNumber(gOldField(*head, '\t', 3));
    figure.colorF = gOldFill(gOldField(*head, '\t', 4));
    figure.x1 = gOldNumber(gOldField(*start, '\t', 1));
    figure.y1 = gOldNumber(gOldField(*start, '\t', 2));
    figure.x2 = gOldNumber(gOldField(*end, '\t', 1));
    figure.y2 = gOldNumber(gOldField(*end, '\t', 2));
    figure.selected = false;
    return figure;
}

} // namespace

bool gOldLinkKind(const QString &kind)
{
    return cardkind::isLink(kind);
}

bool gOldScaleKind(const QString &kind)
{
    return kind == u"pict" || kind == u"pictFile" || kind == u"tbloFile";
}

// The kind decides how many bytes are consumed, so the caller must have set it in the record
// first. A kind that is both a link and scaled has its alias data before the scale.
bool gReadOldItemTail(BinaryReader &in, OldItem &item)
{
    const QString kind = item.record.kind.value_or(QString());
    if (gOldLinkKind(kind)) {
        item.alias = in.readBytes32();
        if (!item.alias)
            return false;
    }
    if (gOldScaleKind(kind)) {
        const std::optional<QByteArray> scale = in.readPString();
        if (!scale)
            return false;
        item.record.scale = gOldNumber(*scale);
    }
    return true;
}

qint64 gOldNumber(const QByteArray &text)
{
    const NumberSpan span = gScanNumber(text, true);
    if (!span.found)
        return 0;
    // Lower case lets the test for "e-" below catch "E-" as well.
    const QByteArray number = text.mid(span.start, span.end - span.start).toLower();
    bool ok = false;
    // Truncation drops the fraction on both sides of zero: 12.7 gives 12 and -3.9 gives -3.
    double value = std::trunc(number.toDouble(&ok));
    if (!ok) // beyond the range of doubles: tiny with a negative exponent, else huge
        value = number.contains("e-") ? 0.0 : number.startsWith('-') ? -HUGE_VAL : HUGE_VAL;
    // 2^63 is the first double beyond the range; the casts below stay defined.
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// Skips n - 1 separators, then takes the text up to the next one. For "a:b:c" and n = 2, from
// becomes 2 and the separator at 3 ends the field, giving "b"; n = 4 runs out of separators and
// gives an empty result. A missing field and an empty one look the same to the caller.
QByteArray gOldField(const QByteArray &text, char sep, qsizetype n)
{
    qsizetype from = 0;
    for (qsizetype field = 1; field < n; ++field) {
        const qsizetype at = text.indexOf(sep, from);
        if (at < 0)
            return {};
        from = at + 1;
    }
    // The last field has no separator after it; a length of -1 makes mid take the rest.
    const qsizetype to = text.indexOf(sep, from);
    return text.mid(from, to < 0 ? -1 : to - from);
}

// The test covers the whole text, so a single ill-formed sequence switches all of it to
// MacJapanese.
QString gOldText(const QByteArray &bytes)
{
    return gEncDecode(bytes, gIsUTF8(bytes) ? TextEncoding::Utf8 : TextEncoding::MacJapanese);
}

bool gOldFlag(const QByteArray &field)
{
    return !field.isEmpty() && partBool(PlistValue(QString::fromUtf8(field)));
}

// gOldNumber alone would turn an empty field into 0, which could not be told from a stored 0.
qint64 gOldFill(const QByteArray &field)
{
    return field.isEmpty() ? -1 : gOldNumber(field);
}

std::optional<OldHeader> gOldHeader(const QByteArray &scrambled)
{
    const std::optional<QByteArray> plain = Enigma::Decode(scrambled, Enigma::kStringKey);
    if (!plain)
        return std::nullopt;
    // A plain text "panel:a:b:c:12" gives format "panel" and version 12; with fewer than five
    // fields the version is 0.
    return OldHeader{gOldField(*plain, ':', 1), gOldNumber(gOldField(*plain, ':', 5))};
}

// A count that cannot be read becomes 0 and skips its loop, while ok() still reports the failure.
// Values read before it stay in the lists.
bool gReadOldSettings(BinaryReader &in, QList<qint64> &values, QList<QByteArray> &strings)
{
    const qint32 valueCount = in.readInt32().value_or(0);
    for (qint32 i = 0; i < valueCount && in.ok(); ++i)
        if (const auto value = in.readInt32())
            values.append(*value);
    const qint32 stringCount = in.readInt32().value_or(0);
    for (qint32 i = 0; i < stringCount && in.ok(); ++i)
        if (const auto value = in.readPString())
            strings.append(*value);
    return in.ok();
}

OldReadStatus gReadOldBoard(QIODevice *device, OldBoard &board)
{
    BinaryReader in(device);
    const std::optional<QByteArray> scrambled = in.readPString();
    const std::optional<OldHeader> header = scrambled ? gOldHeader(*scrambled) : std::nullopt;
    // An unreadable header and a foreign format end the same way, with the board untouched.
    if (!header || !header->isPanel())
        return OldReadStatus::NotPanel;
    board.header = *header;

    // Records are appended as they are read, never reserved from a count, so a damaged
    // count ends at the end of the data instead of in a huge allocation.
    gReadOldSettings(in, board.pref, board.prefS);
    const qint32 itemCount = in.readInt32().value_or(0);
    for (qint32 i = 0; i < itemCount && in.ok(); ++i)
        if (auto item = readItem(in))
            board.items.append(std::move(*item));
    const qint32 figureCount = in.readInt32().value_or(0);
    for (qint32 i = 0; i < figureCount && in.ok(); ++i)
        if (auto figure = readFigure(in))
            board.figures.append(std::move(*figure));
    // The sections above are not checked one by one; this single test covers them all. On Damaged
    // the board keeps what was read up to the failure.
    return in.ok() ? OldReadStatus::Ok : OldReadStatus::Damaged;
}

} // namespace pinloft
