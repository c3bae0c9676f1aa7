/*
 * Builds a text document in a background task and hands it over on first use. load() starts the
 * task and every other method goes through finishLoading(), which waits for it and moves the
 * result into the members. The task never touches the members, so they need no lock.
 */
#include "board/recordedtext.h"

#include "common/heldtextdocument.h"

#include <QThread>

namespace pinloft {

RecordedText::~RecordedText()
{
    finishLoading();
}

void RecordedText::load(const ItemRecord &card, AttributedString text, const EditorTextStyle &style)
{
    finishLoading();
    m_document.reset();
    m_form.reset();
    m_item = card.item;
    m_itemA = card.itemA;
    m_style = card.style();
    m_textStyle = style;
    QThread *home = QThread::currentThread();
    // The worker reads its own copies; the document it makes belongs to this thread.
    m_loading = std::async(std::launch::async, [text = std::move(text), style, home] {
        Loaded loaded{std::make_unique<QTextDocument>(), {}};
        {
            // No cursor of the loading needs the paragraph's layout (see HeldTextDocument).
            const HeldTextDocument held(*loaded.document);
            loadEditorText(*loaded.document, text, style);
        }
        loaded.form = gAttrStringGetPtr(*loaded.document);
        // A QObject can only be pushed away from the thread it lives in, so the worker must do
        // this itself before returning.
        loaded.document->moveToThread(home);
        return loaded;
    });
}

void RecordedText::finishLoading()
{
    // get() leaves the future invalid, so a result is collected once and later calls return here.
    if (!m_loading.valid())
        return;
    Loaded loaded = m_loading.get();
    m_document = std::move(loaded.document);
    m_form = std::move(loaded.form);
}

QTextDocument *RecordedText::document()
{
    finishLoading();
    return m_document.get();
}

QTextDocument &RecordedText::documentToSet()
{
    finishLoading();
    if (!m_document)
        m_document = std::make_unique<QTextDocument>();
    return *m_document;
}

const AttributedString *RecordedText::loadedFormOf(const ItemRecord &card, const EditorTextStyle &style)
{
    finishLoading();
    const bool same = m_form && card.item == m_item && card.itemA == m_itemA && card.style() == m_style
        && style == m_textStyle;
    // Points into m_form, which the next load() resets, so it must not be kept across one.
    return same ? &*m_form : nullptr;
}

} // namespace pinloft
