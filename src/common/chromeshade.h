#pragma once
// The program's own chrome (tab strip, palette titles, side-bar icons) under the desktop's
// colours: its designed greys are read as shades between the palette's base and its text, so
// the default light palette gives the designed greys and a dark palette their dark
// counterparts. Documents keep their own colours.
#include <QColor>
#include <QImage>
#include <QPalette>

namespace pinloft {

// A designed grey (or any colour, by its grey value) as that shade of the palette:
// white is the palette's base, black its text.
QColor chromeShade(const QColor &designed, const QPalette &palette);
// The same under the application's palette.
QColor chromeShade(const QColor &designed);

// A one-colour glyph (a template picture, drawn in black with its shape in the alpha channel)
// in the given colour.
QImage tintedGlyph(const QImage &glyph, const QColor &colour);

} // namespace pinloft
