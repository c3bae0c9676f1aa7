#pragma once
// Part of the PDF text layer (pdftextlayer.h): a glyph that several drawn code points share
// (日 and the radical ⽇, 一 and ⼀) can carry one text in its font's map. Where a page drew it
// for another code point than the map says, that drawing is marked with the text it stands
// for (a marked-content span with /ActualText), which text readers take instead of the map.
// Which code point each drawing of the glyph stood for is told by their order: Qt's writer
// sets the glyphs of a page in the order they were drawn, one "<glyph> Tj" each.
#define POINTERHOLDER_TRANSITION 4
#include "common/drawntext.h"

#include <qpdf/QPDF.hh>

#include <QString>

#include <map>

namespace pinloft {

class FontGlyphs;

// A Type0 font of the file as its text map reads it.
struct FontReading {
    std::map<unsigned, QString> text;        // glyph number (CID) → the text the map gives it
    std::map<unsigned, unsigned> cidOfGlyph; // glyph of the font file → glyph number
    const FontGlyphs *glyphs = nullptr;
};

// fonts: the file's Type0 fonts by object; drawn: the text drawn, a page of it for each page.
// False when nothing was marked.
bool markActualText(QPDF &doc, const std::map<QPDFObjGen, FontReading> &fonts, const DrawnText &drawn);

} // namespace pinloft
