#pragma once
// The in-place editor's text as the last recorded change left it: what the next change is
// measured against. Loading a long styled text into a document takes as long as loading the
// editor's own, so on opening it is loaded on a worker thread while the editor shows; the
// first change waits for it.
#include "board/boardeditortext.h"

#include <QTextDocument>

#include <future>
#include <memory>

namespace pinloft {

class RecordedText
{
public:
    RecordedText() = default;
    RecordedText(const RecordedText &) = delete;
    RecordedText &operator=(const RecordedText &) = delete;
    ~RecordedText();

    // Starts loading the card's text as the editor shows it (loadEditorText), in place of
    // any other.
    void load(const ItemRecord &card, AttributedString text, const EditorTextStyle &style);
    // The text once loaded; null when none was ever given.
    QTextDocument *document();
    // The document, an empty one when there was none, to be set anew.
    QTextDocument &documentToSet();
    // The card's text as the editor read it when loaded (editorFormOf), while the card's
    // texts and the style are still those it was loaded from; else null.
    const AttributedString *loadedFormOf(const ItemRecord &card, const EditorTextStyle &style);

private:
    struct Loaded {
        std::unique_ptr<QTextDocument> document;
        AttributedString form;
    };
    void finishLoading();

    std::unique_ptr<QTextDocument> m_document;
    std::future<Loaded> m_loading;
    // What the last load was made from, and what it read as.
    std::optional<AttributedString> m_form;
    std::optional<QString> m_item;
    std::optional<QByteArray> m_itemA;
    std::optional<QByteArray> m_style;
    EditorTextStyle m_textStyle;
};

} // namespace pinloft
