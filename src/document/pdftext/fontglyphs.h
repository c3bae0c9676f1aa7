#pragma once
// The glyph a font file gives a code point, the font found by its PostScript name as a PDF
// names it. Faces are opened once per process and kept (fontconfig finds the file, FreeType
// reads its character map without loading the rest).
#include <QByteArray>

#include <memory>

namespace pinloft {

class FontGlyphs
{
public:
    // The face named so (a subset tag "ABCDEF+" before the name is ignored); nothing when no
    // installed font has that name.
    static std::shared_ptr<FontGlyphs> byPostScriptName(const QByteArray &name);

    virtual ~FontGlyphs() = default;
    // The glyph of the code point, 0 when the font has none.
    virtual unsigned glyphOf(char32_t c) const = 0;
    // The glyph of the code point followed by a variation selector, 0 when the font has none.
    virtual unsigned glyphOf(char32_t c, char32_t selector) const = 0;
};

} // namespace pinloft
