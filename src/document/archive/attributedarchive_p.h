#pragma once
// What the reader and the writer of archived attributed strings share: the attribute keys,
// Cocoa's alignment numbers and the font names that carry bold and italic.
#include <QByteArray>
#include <QColor>
#include <QLatin1StringView>
#include <QTextCharFormat>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace pinloft::attrarchive {

inline constexpr QLatin1StringView kFont("NSFont");
inline constexpr QLatin1StringView kColor("NSColor");
inline constexpr QLatin1StringView kBackgroundColor("NSBackgroundColor");
inline constexpr QLatin1StringView kUnderline("NSUnderline");
inline constexpr QLatin1StringView kParagraphStyle("NSParagraphStyle");
inline constexpr QLatin1StringView kVerticalForms("CTVerticalForms");
inline constexpr QLatin1StringView kStrikethrough("NSStrikethrough");
inline constexpr QLatin1StringView kSuperscript("NSSuperScript");
inline constexpr QLatin1StringView kBaselineOffset("NSBaselineOffset");
inline constexpr QLatin1StringView kKern("NSKern");
inline constexpr QLatin1StringView kLink("NSLink");

// Cocoa's underline and strikethrough styles: the line, its pattern and "by word".
enum CocoaLineStyle : qint64 {
    kLineNone = 0, kLineSingle = 1, kLineThick = 2, kLineDouble = 9,
    kPatternDot = 0x100, kPatternDash = 0x200, kPatternDashDot = 0x300, kPatternDashDotDot = 0x400,
};
// Qt's nearest underline for a Cocoa style, and the Cocoa style of a Qt underline.
QTextCharFormat::UnderlineStyle qtUnderline(qint64 cocoa);
qint64 cocoaUnderline(QTextCharFormat::UnderlineStyle style);

// Archived attribute values that the program keeps without understanding them travel as a
// value tree in which every archive reference is a one-entry dictionary {"$ref": object}
// (the object "$null" for reference 0), so they can be written into another archive.
inline constexpr QLatin1StringView kRefKey("$ref");
inline constexpr QLatin1StringView kNullObject("$null");

// NSTextAlignment as archives number it (the AppKit order, kept for old archives).
enum CocoaAlignment : qint64 { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2, kAlignJustified = 3, kAlignNatural = 4 };

// Qt's alignment for an archived one; nothing for natural (the text's own direction) and
// unknown values.
std::optional<Qt::Alignment> alignmentFromCocoa(qint64 cocoa);
qint64 cocoaAlignment(Qt::Alignment alignment);

// A PostScript-style font name split into the family and the traits its style part names:
// "Helvetica-BoldOblique" is Helvetica, bold and italic. Weight-numbered names ("...-W6")
// keep their name and are bold from W6 up. Any other style part stays in the family.
struct FontNameTraits {
    QString family;
    bool bold = false;
    bool italic = false;
};
FontNameTraits splitFontName(const QString &name);
// The font name for a family with these traits; the inverse of splitFontName.
QString joinFontName(const QString &family, bool bold, bool italic);

// The components of a calibrated RGB colour as the writer archives them (alpha only when not
// opaque, NUL-terminated text).
QByteArray rgbComponents(const QColor &colour);

// Cocoa's font when an attributed string names none.
inline constexpr QLatin1StringView kDefaultFontName("Helvetica");
inline constexpr double kDefaultFontSize = 12;

} // namespace pinloft::attrarchive
