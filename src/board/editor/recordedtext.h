#pragma once
// The in-place editor's text as the last recorded change left it: what the next change is
// measured against. It is made with the editor's text when the editor opens
// (EditorTextLoad), as a document of its own loaded as the editor's is.
#include "board/editor/editortext.h"

#include <QTextDocument>

#include <memory>
#include <optional>

namespace pinloft {

class RecordedText
{
public:
    RecordedText() = default;
    RecordedText(const RecordedText &) = delete;
    RecordedText &operator=(const RecordedText &) = delete;

    // Takes the card's text as loaded for the editor (loadEditorText) from the card's texts,
    // and what it reads as (editorFormOf), in place of any other.
    void adopt(const ItemRecord &card, const EditorTextStyle &style, std::unique_ptr<QTextDocument> document,
               AttributedString form);
    // Takes a document holding an undo step's text in place of the text; what the last load
    // read stays, as it is known by the card's texts it was made from.
    void replaceDocument(std::unique_ptr<QTextDocument> document);
    // The text, which goes; null when there is none.
    std::unique_ptr<QTextDocument> takeDocument() { return std::move(m_document); }
    // The text; null when none was ever given.
    QTextDocument *document() { return m_document.get(); }
    // The document, an empty one when there was none, to be set anew.
    QTextDocument &documentToSet();
    // The card's text as the editor read it when loaded (editorFormOf), while the card's
    // texts and the style are still those it was loaded from; else null.
    const AttributedString *loadedFormOf(const ItemRecord &card, const EditorTextStyle &style) const;

private:
    std::unique_ptr<QTextDocument> m_document;
    // What the last load was made from, and what it read as.
    std::optional<AttributedString> m_form;
    std::optional<QString> m_item;
    std::optional<QByteArray> m_itemA;
    std::optional<QByteArray> m_style;
    EditorTextStyle m_textStyle;
};

} // namespace pinloft
