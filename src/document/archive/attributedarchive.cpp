/*
 * Converts archived attributed-string data to and from ArchivedText, and maps alignments,
 * underlines and font names between Cocoa's forms and Qt's. Decoding unscrambles first, then
 * parses, and keeps the unscrambled bytes beside the parsed text; encoding picks those bytes or
 * builds a fresh archive, and scrambles last. That choice rests on the edited flag, which setText
 * raises: code that assigns decoded directly must raise it too, or encoding returns the old
 * archive. The mapping functions hold no state.
 */
#include "document/archive/attributedarchive.h"

#include "document/archive/attributedarchive_p.h"
#include "document/archive/enigma.h"

#include <QTextDocument>

namespace pinloft {

namespace attrarchive {

std::optional<Qt::Alignment> alignmentFromCocoa(qint64 cocoa)
{
    switch (cocoa) {
    case kAlignLeft:
        return Qt::AlignLeft;
    case kAlignRight:
        return Qt::AlignRight;
    case kAlignCenter:
        return Qt::AlignHCenter;
    case kAlignJustified:
        return Qt::AlignJustify;
    default:
        return std::nullopt;
    }
}

qint64 cocoaAlignment(Qt::Alignment alignment)
{
    // The flags are tested one by one, so vertical alignment bits are ignored, and a value with no
    // horizontal flag ends as natural.
    if (alignment & Qt::AlignJustify)
        return kAlignJustified;
    if (alignment & Qt::AlignHCenter)
        return kAlignCenter;
    if (alignment & Qt::AlignRight)
        return kAlignRight;
    if (alignment & Qt::AlignLeft)
        return kAlignLeft;
    return kAlignNatural;
}

QTextCharFormat::UnderlineStyle qtUnderline(qint64 cocoa)
{
    // The mask keeps only the pattern bits: 0x201, a single dashed line, gives 0x200 and so
    // DashUnderline. Without a known pattern the whole value decides, so thick (2) and double (9)
    // both become SingleUnderline.
    switch (cocoa & 0x700) {
    case kPatternDot:
        return QTextCharFormat::DotLine;
    case kPatternDash:
        return QTextCharFormat::DashUnderline;
    case kPatternDashDot:
        return QTextCharFormat::DashDotLine;
    case kPatternDashDotDot:
        return QTextCharFormat::DashDotDotLine;
    default:
        return cocoa == kLineNone ? QTextCharFormat::NoUnderline : QTextCharFormat::SingleUnderline;
    }
}

qint64 cocoaUnderline(QTextCharFormat::UnderlineStyle style)
{
    switch (style) {
    case QTextCharFormat::NoUnderline:
        return kLineNone;
    case QTextCharFormat::DotLine:
        // A pattern is combined with a line style, so a dotted underline is written as 0x101.
        return kLineSingle | kPatternDot;
    case QTextCharFormat::DashUnderline:
        return kLineSingle | kPatternDash;
    case QTextCharFormat::DashDotLine:
        return kLineSingle | kPatternDashDot;
    case QTextCharFormat::DashDotDotLine:
        return kLineSingle | kPatternDashDotDot;
    default:
        return kLineSingle;
    }
}

namespace {

// The style part of a weight-numbered Japanese font name, such as W3 or W6.
bool isWeightStyle(QStringView style)
{
    return style.size() == 2 && style[0] == u'W' && style[1].isDigit();
}

struct TraitStyle {
    bool bold = false;
    bool italic = false;
    bool oblique = false;
};

// The traits of a style part made only of trait words; nothing for any other style.
std::optional<TraitStyle> traitStyle(QStringView style)
{
    TraitStyle t;
    QStringView rest = style;
    if (rest.startsWith(u"Bold")) {
        t.bold = true;
        rest = rest.mid(4);
    }
    if (rest == u"Italic") {
        t.italic = true;
        rest = {};
    } else if (rest == u"Oblique") {
        t.italic = t.oblique = true;
        rest = {};
    }
    // Leftover text rejects the whole style: BoldCondensed leaves Condensed after Bold is cut off,
    // so the name is not split.
    if (!rest.isEmpty() || (!t.bold && !t.italic))
        return std::nullopt;
    return t;
}

} // namespace

FontNameTraits splitFontName(const QString &name)
{
    const qsizetype dash = name.lastIndexOf(u'-');
    // Covers a name without a dash (-1) and one that starts with it (0), which would leave an
    // empty family.
    if (dash <= 0)
        return {name, false, false};
    const QStringView style = QStringView(name).mid(dash + 1);
    if (isWeightStyle(style))
        return {name, style[1].digitValue() >= 6, false};
    if (const std::optional<TraitStyle> t = traitStyle(style))
        return {name.left(dash), t->bold, t->italic};
    return {name, false, false};
}

QString joinFontName(const QString &family, bool bold, bool italic)
{
    const qsizetype dash = family.lastIndexOf(u'-');
    if (dash > 0 && isWeightStyle(QStringView(family).mid(dash + 1))) {
        // A weight that already agrees is kept, so W8 stays W8 when bold is asked for; only a
        // change of boldness rewrites the number, as from W4 to W6.
        if (splitFontName(family).bold == bold)
            return family;
        return family.left(dash + 1) + (bold ? u"W6" : u"W3");
    }
    if (!bold && !italic)
        return family;
    // The families whose slanted faces Cocoa names Oblique.
    const bool oblique = family == u"Helvetica" || family == u"Courier" || family == u"HelveticaNeue";
    return family + u'-' + (bold ? u"Bold" : u"") + (italic ? (oblique ? u"Oblique" : u"Italic") : u"");
}

} // namespace attrarchive

void ArchivedText::setText(const AttributedString &text)
{
    // Setting equal text must not raise the flag, or an untouched archive would be rebuilt instead
    // of returned byte for byte.
    if (text == decoded)
        return;
    decoded = text;
    edited = true;
}

namespace {

QByteArray scrambled(const QByteArray &plain, qint64 scramble)
{
    if (scramble == 0)
        return plain;
    // The data key is a non-empty constant, so the scrambler always answers.
    return Enigma::nEncode(plain, Enigma::kDataKey).value_or(QByteArray());
}

} // namespace

QByteArray EncodeNSData(const AttributedString &text, qint64 scramble)
{
    return scrambled(attributedArchive(text), scramble);
}

QByteArray EncodeNSData(const ArchivedText &text, qint64 scramble)
{
    // Text that was never read from an archive has an empty original and is encoded from decoded
    // even when unedited.
    if (!text.edited && !text.original.isEmpty())
        return scrambled(text.original, scramble);
    return EncodeNSData(text.decoded, scramble);
}

std::optional<ArchivedText> DecodeNSData(const QByteArray &data, qint64 scramble)
{
    std::optional<QByteArray> plain = data;
    if (scramble != 0)
        plain = Enigma::nDecode(data, Enigma::kDataKey);
    if (!plain)
        return std::nullopt;
    std::optional<AttributedString> decoded = attributedFromArchive(*plain);
    if (!decoded)
        return std::nullopt;
    // The original is stored unscrambled, so it can be encoded later with either scramble setting.
    return ArchivedText{*plain, std::move(*decoded), false};
}

void setArchivedTextDocument(QTextDocument &document, const AttributedString &text)
{
    gAttrStringSetPtr(document, text);
}

} // namespace pinloft
