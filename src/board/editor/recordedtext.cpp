#include "board/editor/recordedtext.h"

#include "common/releaseonworker.h"

#include <utility>

namespace pinloft {

void RecordedText::adopt(const ItemRecord &card, const EditorTextStyle &style, std::unique_ptr<QTextDocument> document,
                         AttributedString form)
{
    // Those of the card before may be a long text's.
    releaseDocumentOnWorker(std::exchange(m_document, std::move(document)));
    releaseOnWorker(std::exchange(m_form, std::move(form)));
    m_item = card.item;
    m_itemA = card.itemA;
    m_style = card.style();
    m_textStyle = style;
}

void RecordedText::replaceDocument(std::unique_ptr<QTextDocument> document)
{
    releaseDocumentOnWorker(std::exchange(m_document, std::move(document)));
}

QTextDocument &RecordedText::documentToSet()
{
    if (!m_document)
        m_document = std::make_unique<QTextDocument>();
    return *m_document;
}

namespace {

// Whether a card's text is the one kept: at once when both share one copy, as they do until
// the card's text is changed, without reading the megabytes of a long card on every commit.
template<class Text, class Kept>
bool sameText(const Text &text, const Kept &kept)
{
    if (text.has_value() != kept.has_value())
        return false;
    return !text || (text->constData() == kept->constData() && text->size() == kept->size()) || *text == *kept;
}

} // namespace

const AttributedString *RecordedText::loadedFormOf(const ItemRecord &card, const EditorTextStyle &style) const
{
    const bool same = m_form && sameText(card.item, m_item) && sameText(card.itemA, m_itemA)
        && sameText(card.style(), m_style) && style == m_textStyle;
    return same ? &*m_form : nullptr;
}

} // namespace pinloft
