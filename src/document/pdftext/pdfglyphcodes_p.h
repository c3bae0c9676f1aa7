#pragma once
// Part of the PDF text layer (pdftextlayer.h): a glyph that several drawn texts share (日 and
// the radical ⽇, 一 and ⼀, 葛 with its variation selector in a font without the variant, é
// and e with its combining accent) has one text in its font's map. Where a page drew it for
// another text, that drawing is given a code of its own: a further code of the same font that
// shows the same glyph (through the font's CIDToGIDMap), whose map entry is that text. Every
// reader then reads each drawing from the map alone, none has to take marked content.
//
// Which text each drawing stood for is told by order: Qt's writer sets the glyphs of a page in
// the order they were drawn, and the code points the page drew are matched to them glyph by
// glyph, whatever font each glyph is in (a radical the document font lacks is drawn in a
// fall-back font among the document font's glyphs).
#define POINTERHOLDER_TRANSITION 4
#include "common/drawntext.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QString>

#include <map>

namespace pinloft {

class FontGlyphs;

// A Type0 font of the file as its text map reads it.
struct FontReading {
    std::map<unsigned, QString> text;        // glyph number (CID) → the text the map gives it
    std::map<unsigned, unsigned> cidOfGlyph; // glyph of the font file → glyph number
    const FontGlyphs *glyphs = nullptr;
    QPDFObjectHandle font;                   // the Type0 font
};

// A code added to a font: the code whose glyph it shows, and the text it stands for. A silent
// code is set after a glyph, unseen and taking no room, to carry the rest of its text where
// that holds a code point beyond U+FFFF: MuPDF reads such a code point only as a code's whole
// text.
struct AddedCode {
    unsigned cid;
    QString text;
    bool silent = false;
};
using AddedCodes = std::map<unsigned, AddedCode>;

// fonts: the file's Type0 fonts by object; drawn: the text drawn, a page of it for each page.
// Each drawing of a glyph for another text than its map gives is set in a code of its own;
// the codes added, by font, are returned (none when the pages were left as they were). The
// caller adds their text to the font's map and the codes to the font (addCodesToFont).
std::map<QPDFObjGen, AddedCodes> giveDrawingsTheirText(QPDF &doc, const std::map<QPDFObjGen, FontReading> &fonts,
                                                       const DrawnText &drawn);

// The added codes set in the Type0 font: each shows its glyph at its width.
void addCodesToFont(QPDF &doc, QPDFObjectHandle type0, const AddedCodes &added);

// The number of glyphs of the TrueType font a Type0 font embeds (its "maxp" table); 0 when it
// cannot be read.
unsigned glyphCountOf(QPDFObjectHandle type0);

} // namespace pinloft
