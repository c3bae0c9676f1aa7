#pragma once
// The text layer of a PDF that Qt's writer made, set right after the file is written.
//
// Qt's writer names each embedded glyph by the first code point from 0 to 0xFFFF that the
// font maps to it. A glyph shared by several code points then reads back as the wrong one:
// 日 as the Kangxi radical ⽇ (U+2F47), 一 as ⼀, a vertical comma as U+FE11; a glyph reached
// only beyond U+FFFF (𠮷) reads back as nothing. Here each font's glyph-to-text map
// (ToUnicode) is written anew from the text the document drew (common/drawntext.h), the glyph
// of each drawn code point found in the font file the PDF names.
#include "common/drawntext.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace pinloft {

// The PDF with its fonts' text maps set to the drawn text; nothing when the file could not be
// read as a PDF (the caller keeps the file as it was).
std::optional<QByteArray> mendPdfText(const QByteArray &pdf, const DrawnText &drawn);

// The same for the PDF file at path, replaced whole or left as it was; false when it could not
// be read or written.
bool mendPdfTextFile(const QString &path, const DrawnText &drawn);

} // namespace pinloft
