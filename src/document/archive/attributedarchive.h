#pragma once
// Styled text as archived attributed-string data: the small keyed archive of an
// NSAttributedString that item records and clip-set entries keep under "itemA".
//
// The archive holds the text under "NSString" and its attributes under "NSAttributes": one
// dictionary for the whole text, or an array of dictionaries with "NSAttributeInfo", a byte
// run of (run length, dictionary index) pairs, each number 7 bits a byte, low bits first,
// the top bit set on every byte but the last.
//
// Understood attributes: "NSFont" (name and size; bold and italic come from the name),
// "NSColor" and "NSBackgroundColor" (RGB, grey, CMYK under Cocoa's key "NSCYMK", catalogue
// colours by their fallback), "NSUnderline" and "NSStrikethrough" (with their styles),
// "NSSuperScript", "NSBaselineOffset", "NSKern", "NSLink", "NSParagraphStyle" (alignment and
// line-break mode) and "CTVerticalForms". What the editor's model cannot hold (other
// attributes, the rest of a paragraph style, the form of a colour) rides on the run's format
// in archived form and is written back with the run, so an edit loses only what it changed.
// Unedited text gives its original archive back byte for byte.
#include "common/attributedstring.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>

class QTextDocument;

namespace pinloft {

// Styled text read from an archive, with the archive (unscrambled) it came from.
struct ArchivedText {
    QByteArray original;
    AttributedString decoded;
    bool edited = false;

    // Replaces the text; marks it edited when it differs.
    void setText(const AttributedString &text);
    friend bool operator==(const ArchivedText &, const ArchivedText &) = default;
};

// The archive of the text, scrambled with the data key when scramble is not 0.
QByteArray EncodeNSData(const AttributedString &text, qint64 scramble);
// As above; unedited text gives its original archive back, byte for byte.
QByteArray EncodeNSData(const ArchivedText &text, qint64 scramble);
// The styled text in data made with the same scramble flag; nothing when the data is no
// readable attributed-string archive.
std::optional<ArchivedText> DecodeNSData(const QByteArray &data, qint64 scramble);

// The plain archive forms behind the two operations.
QByteArray attributedArchive(const AttributedString &text);
std::optional<AttributedString> attributedFromArchive(const QByteArray &archive);
// The first limit characters of the archive's text with their formats; the rest of the
// archive is checked as attributedFromArchive checks it but not decoded, so a drawing of a
// long text's head costs what the head holds and fails where the whole would.
std::optional<AttributedString> attributedHeadFromArchive(const QByteArray &archive, qsizetype limit);

// Only the text of an archive, without decoding its attributes: what a search needs from
// thousands of cards. Nothing when the data is no attributed-string archive.
std::optional<QString> attributedPlainText(const QByteArray &archive);

// Fills the document with the text, applying paragraph alignment to its blocks.
void setArchivedTextDocument(QTextDocument &document, const AttributedString &text);

} // namespace pinloft
