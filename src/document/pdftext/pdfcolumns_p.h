#pragma once
// Part of the PDF text layer (pdftextlayer.h): characters that stood upright in vertical
// writing read as columns. Qt's writer sets them in the font's horizontal mode, one text
// object a character, so text readers take a column's characters for rows of one character
// each. Their text objects (known by the pen of common/drawntext.h: uprightPen) are set
// instead in a vertical-mode copy of the same font whose glyphs sit where the horizontal
// ones did: the page looks the same, and readers read down the columns, right to left.
//
// An upright character set off its place in the column (a comma in a font without vertical
// forms sits at the top right of its square) was drawn in its place; the vertical copy's
// position vector of its glyph sets it off, and text readers still find it in its column.
//
// A square of several glyphs side by side (a half-width kana and its sound mark) would have
// its later glyphs read at their own place across the column, half an em or more off it, where
// readers take them for another column. Its text object is marked with the square's text (a
// span with /ActualText), which readers put where its first glyph stands.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>

#include <QPointF>
#include <QString>

#include <map>

namespace pinloft {

// Glyph number → offset (right and down, in ems) of the glyph standing upright.
using UprightShifts = std::map<unsigned, QPointF>;
struct FontShifts {
    UprightShifts shift;
    unsigned glyphCount = 0;              // the glyphs the font embeds
    std::map<unsigned, QString> text;     // glyph number → the text its font's map gives it
};

// shifts: the offsets and text of each Type0 font's glyphs, by the font's object.
void setUprightTextInColumns(QPDF &doc, const std::map<QPDFObjGen, FontShifts> &shifts);

} // namespace pinloft
