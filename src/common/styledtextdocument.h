#pragma once
// Styled text in a QTextDocument (the document of a text area or of the in-place editor) and
// back. Sizes are pixel sizes equal to the stored point sizes; paragraph ends are "\n".
#include "common/styledtext.h"

class QFont;
class QTextDocument;

namespace pinloft {

class AttributedString;

// The runs of the document; neighbouring pieces that differ only in attributes the styled
// text does not keep form one run.
StyledText styledTextFromDocument(const QTextDocument &area);
// The same of a document's text already read (gAttrStringGetPtr), with its default font.
StyledText styledTextOf(const AttributedString &attributed, const QFont &defaultFont);
// The styled-text string of styledTextOf(attributed, defaultFont), written from the text
// where it lies.
QByteArray gStyleGet(const AttributedString &attributed, const QFont &defaultFont);

// Replaces the document's content by the runs.
void setStyledText(QTextDocument &area, const StyledText &styled);

// The styled-text string of the document's whole text.
QByteArray gStyleGet(const QTextDocument &area);

} // namespace pinloft
