#pragma once
// The text of a card as the in-place editor shows it, and the conversions between the
// editor's text, the card's archived styled text ("itemA") and undo record values.
#include "common/attributedstring.h"
#include "document/model/records.h"
#include "platform/plistvalue.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QTextDocument;

namespace pinloft {

// How a document edits text: styled, or plain in the document's font and size.
struct EditorTextStyle {
    bool rich = true;
    QString fontName;
    qint64 fontSize = 12;
    bool operator==(const EditorTextStyle &) const = default;
};

// The card's styled text: its "itemA", else its styled-text string "style", else its plain
// "item".
AttributedString cardStyledText(const ItemRecord &card);

// Fills the editor's document with a card's text: the styled text as it stands, or its
// characters alone in the document's font and size.
void loadEditorText(QTextDocument &document, const AttributedString &text, const EditorTextStyle &style);

// Puts a text in the document as it stands, in the document's font and size: an undo step's
// text, which was read from the editor.
void setEditorText(QTextDocument &document, const AttributedString &text, const EditorTextStyle &style);

// The text as the editor holds it once loaded: what an unchanged editor gives back.
AttributedString editorFormOf(const AttributedString &text, const EditorTextStyle &style);

// The text with every run that names no font or size given the document's font and size, as
// the card is drawn: what other readers of the archive show. A run without a colour keeps
// none: readers draw it in their own text colour.
AttributedString withDrawnAttributes(const AttributedString &text, const EditorTextStyle &style);

// Archived styled text for an undo record (null for none) and back (empty for none).
PlistValue styledValue(const std::optional<QByteArray> &archive);
AttributedString archivedText(const QByteArray &archive);

} // namespace pinloft
