#pragma once
// Styled text in a QTextDocument (the document of a text area or of the in-place editor) and
// back. Sizes are pixel sizes equal to the stored point sizes; paragraph ends are "\n".
#include "common/styledtext.h"

class QTextDocument;

namespace pinloft {

// The runs of the document; neighbouring pieces that differ only in attributes the styled
// text does not keep form one run.
StyledText styledTextFromDocument(const QTextDocument &area);

// Replaces the document's content by the runs.
void setStyledText(QTextDocument &area, const StyledText &styled);

// The styled-text string of the document's whole text.
QByteArray gStyleGet(const QTextDocument &area);

} // namespace pinloft
