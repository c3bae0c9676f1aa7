#pragma once
// Attributed strings: text with character attributes, as the in-place editor, item records
// ("itemA"), drawing, printing, export and the find preview hand it around. A plain value:
// copies are independent, so records can hold it and other threads can read their copy.
// Positions and lengths count UTF-16 code units, as QString (and NSRange) do.
#include "common/geometry.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextCharFormat>

class QFont;
class QTextDocument;

namespace pinloft {

// Attributes that QTextCharFormat has no property of its own for, and what Cocoa's form of
// an attribute says beyond the property Qt shows it with (kept, so that text that passed
// through the editor is archived as it was read).
enum AttrProperty {
    // bool: vertical glyph forms (upright CJK in vertical text).
    AttrVerticalForms = QTextFormat::UserProperty + 0x100,
    // int: line-break mode of a paragraph style that is not the default one.
    AttrLineBreakMode,
    // int: Cocoa's strikethrough or underline style other than single (thick 2, double 9,
    // patterns 0x100 to 0x400, by word 0x8000); Qt shows the nearest line it has.
    AttrStrikethroughStyle,
    AttrUnderlineStyle,
    // int: superscript level beyond one (positive) or subscript level beyond one (negative).
    AttrSuperscriptLevel,
    // double: baseline offset in points (Qt's own offset is a percentage of the font size).
    AttrBaselineOffset,
    // bool: a link given as text rather than as a URL object.
    AttrLinkIsText,
    // QVariantList{QByteArray, int, int}: the archived paragraph style as read, with the
    // alignment and line-break mode it gave (-1 for none): written back unchanged while the
    // text still has them.
    AttrParagraphArchive,
    // QVariantList{QByteArray, QColor}: a text or background colour as archived (a CMYK or
    // catalogue colour, say), with the colour it gave: written back unchanged while the text
    // still has that colour.
    AttrColorArchive,
    AttrBackgroundArchive,
    // QByteArray: the attributes the program has no use for (shadows, stroke, ligatures,
    // attachments, ...), in archived form, so a run keeps them when the text is archived again.
    AttrOtherAttributes,
};

// The paragraph selector that means the default paragraph style.
inline constexpr qint64 kDefaultParagraph = 999;

class AttributedString {
public:
    struct Run {
        qsizetype length = 0;
        QTextCharFormat format;
        bool operator==(const Run &) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(const QString &text, const QTextCharFormat &format = {});

    const QString &string() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    // Adjacent runs always differ in their attributes and no run is empty.
    const QList<Run> &runs() const { return m_runs; }
    QTextCharFormat formatAt(qsizetype position) const;

    void append(const QString &text, const QTextCharFormat &format);
    void append(const AttributedString &other);
    // Appends the characters [from, from + length) of other, clipped to it.
    void append(const AttributedString &other, qsizetype from, qsizetype length);
    void reserve(qsizetype length) { m_text.reserve(length); }
    // Merges the attributes into every character of the range; the range is clipped to the
    // text.
    void addAttributes(const QTextCharFormat &format, qsizetype start, qsizetype length);

    // Equal text and equal attributes at every character.
    bool operator==(const AttributedString &) const = default;

private:
    void appendRun(qsizetype length, const QTextCharFormat &format);

    QString m_text;
    QList<Run> m_runs;
};

// Font attributes as the board keeps them: one family name, kept as stored even when no such
// font is installed, and the size as a pixel size equal to the point size (72 dpi).
void setCharFontName(QTextCharFormat &format, const QString &name);
void setCharFontSize(QTextCharFormat &format, double size);
// Empty when the format names no font.
QString charFontName(const QTextCharFormat &format);
// The format's size, else the size of the document's default font.
double charFontSize(const QTextCharFormat &format, const QFont &defaultFont);

AttributedString gAttrStringDuplicate(const AttributedString &p);
QString gAttrStringText(const AttributedString &p);
bool gAttrStringCompare(const AttributedString &lhs, const AttributedString &rhs);

// The styled text of a text area (its document) and back. Paragraph ends read as "\n".
// Alignment lives on the characters here and on the blocks of the document: setting takes
// each block's from its first character, getting gives every character its block's.
AttributedString gAttrStringGetPtr(const QTextDocument &area);
void gAttrStringSetPtr(QTextDocument &area, const AttributedString &p);
// The characters [from, to) as gAttrStringGetPtr reads them, at a cost that follows the
// range rather than the whole text.
AttributedString gAttrStringGetRange(const QTextDocument &area, qsizetype from, qsizetype to);
// Puts p in place of the characters [from, from + length), so that the whole reads as it
// would with p spliced into its attributed string; paragraphs the range touches take their
// alignment as gAttrStringSetPtr gives it.
void gAttrStringReplaceRange(QTextDocument &area, qsizetype from, qsizetype length, const AttributedString &p);
void gAttrStringSetText(QTextDocument &area, const QString &text);

// Text without attributes.
AttributedString gAttrStringGenFromText(const QString &text);

// Text in one font, size (pixels on the 72 dpi board) and colour, no underline, with the
// paragraph style of the selector and, for vertical == 1, vertical glyph forms. The font name
// "System" is the system font; a name of no installed font is kept for the font matcher.
AttributedString gAttrStringGenWithParam(const QString &text, const QString &fontName, double size,
                                         const QColor &colour, qint64 paragraph, qint64 vertical);
AttributedString &gAttrStringSetWithParam(AttributedString &p, const QString &fontName, double size,
                                          const QColor &colour, qint64 paragraph, qint64 vertical);
AttributedString &gAttrStringSetVertical(AttributedString &p);

// A new string: p followed by q, each with its own attributes.
AttributedString gAttrStringAddAttr(const AttributedString &p, const AttributedString &q);

// The background colour over the range, clipped to the text.
AttributedString &gAttrStringSetBGcolor(AttributedString &p, const NSRange &range, const QColor &colour);

} // namespace pinloft
