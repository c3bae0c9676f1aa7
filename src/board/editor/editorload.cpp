#include "board/editor/editorload.h"

#include "common/heldtextdocument.h"
#include "common/releaseonworker.h"

#include <QThread>

#include <utility>

namespace pinloft {

namespace {

// About what a frame's time decodes and lays into a document of a text with a run per
// character.
constexpr qsizetype kLongTextBytes = 64 * 1024;

// A document that fill puts the text in, belonging to no thread until one takes it: made on
// a worker, it may be let go on any thread, and the window's thread takes it with take().
template <typename Fill>
std::unique_ptr<QTextDocument> documentFor(Fill fill)
{
    auto document = std::make_unique<QTextDocument>();
    // The editor keeps no undo of its own: its edits go to the document's journal.
    document->setUndoRedoEnabled(false);
    {
        // No cursor of the loading needs the paragraph's layout (see HeldTextDocument).
        const HeldTextDocument held(*document);
        fill(*document);
    }
    document->moveToThread(nullptr);
    return document;
}

// A document holding the text as the editor shows it.
std::unique_ptr<QTextDocument> editorDocumentOf(const AttributedString &text, const EditorTextStyle &style)
{
    return documentFor([&](QTextDocument &document) { loadEditorText(document, text, style); });
}

// An undo step's text in both documents, made beside each other when on a worker.
OpenedEditorText setText(const std::optional<QByteArray> &archive, const EditorTextStyle &style, bool onWorker)
{
    OpenedEditorText made;
    made.opening = false;
    made.stored = archive ? archivedText(*archive) : AttributedString();
    const auto document = [&] {
        return documentFor([&](QTextDocument &document) { setEditorText(document, made.stored, style); });
    };
    Task<std::unique_ptr<QTextDocument>> recorded;
    if (onWorker)
        recorded = Task<std::unique_ptr<QTextDocument>>::beside(document);
    made.editor = document();
    made.recorded = recorded.valid() ? recorded.take() : document();
    return made;
}

// The card's texts, the editor's document only when withEditor. Reads nothing but its
// arguments, so it runs on any thread.
OpenedEditorText openedText(const ItemRecord &card, const EditorTextStyle &style, bool withEditor)
{
    OpenedEditorText made;
    made.source = card;
    made.stored = cardStyledText(card);
    // The two documents take as long each: the recorded copy is made beside the editor's.
    const auto recordedCopy = [&] { return editorDocumentOf(made.stored, style); };
    Task<std::unique_ptr<QTextDocument>> recorded;
    if (withEditor) {
        recorded = Task<std::unique_ptr<QTextDocument>>::beside(recordedCopy);
        made.editor = editorDocumentOf(made.stored, style);
    }
    made.recorded = recorded.valid() ? recorded.take() : recordedCopy();
    made.form = gAttrStringGetPtr(*made.recorded);
    return made;
}

// The documents made, now of this thread.
OpenedEditorText adopted(OpenedEditorText made)
{
    for (QTextDocument *document : {made.editor.get(), made.recorded.get()}) {
        if (document && !document->thread())
            document->moveToThread(QThread::currentThread());
    }
    return made;
}

} // namespace

bool EditorTextLoad::isLong(const ItemRecord &card)
{
    const qsizetype bytes = card.itemA.value_or(QByteArray()).size() + card.style().value_or(QByteArray()).size()
        + 2 * card.item.value_or(QString()).size();
    return bytes > kLongTextBytes;
}

void EditorTextLoad::start(const ItemRecord &card, const EditorTextStyle &style, bool background,
                           std::function<void()> ready)
{
    // Only the texts travel: the worker never reads the board's records.
    ItemRecord texts;
    texts.item = card.item;
    texts.itemA = card.itemA;
    texts.setStyle(card.style());
    launch([=](bool withEditor) { return openedText(texts, style, withEditor); }, background, std::move(ready));
}

bool EditorTextLoad::startSet(const std::optional<QByteArray> &archive, const EditorTextStyle &style,
                              std::function<void()> ready)
{
    const bool background = archive && archive->size() > kLongTextBytes;
    launch([=](bool onWorker) { return setText(archive, style, onWorker); }, background, std::move(ready));
    return background;
}

void EditorTextLoad::startPaste(std::unique_ptr<QTextDocument> editor, std::unique_ptr<QTextDocument> recorded,
                                EditorPaste paste, std::function<void()> ready)
{
    startEdit(std::move(editor), std::move(recorded),
              [paste = std::move(paste)](OpenedEditorText &made) {
                  made.paste = pasteInto(*made.editor, *made.recorded, paste);
              },
              std::move(ready));
}

void EditorTextLoad::startReplace(std::unique_ptr<QTextDocument> editor, std::unique_ptr<QTextDocument> recorded,
                                  EditorReplace replace, std::function<void()> ready)
{
    startEdit(std::move(editor), std::move(recorded),
              [replace = std::move(replace)](OpenedEditorText &made) {
                  made.replace = replaceIn(*made.editor, *made.recorded, replace);
              },
              std::move(ready));
}

void EditorTextLoad::startEdit(std::unique_ptr<QTextDocument> editor, std::unique_ptr<QTextDocument> recorded,
                               std::function<void(OpenedEditorText &)> edit, std::function<void()> ready)
{
    editor->moveToThread(nullptr);
    recorded->moveToThread(nullptr);
    // Held so that the work, a copyable function, can take them.
    auto documents = std::make_shared<std::pair<std::unique_ptr<QTextDocument>, std::unique_ptr<QTextDocument>>>(
        std::move(editor), std::move(recorded));
    const auto make = [documents, edit = std::move(edit)](bool) {
        OpenedEditorText made;
        made.opening = false;
        made.editor = std::move(documents->first);
        made.recorded = std::move(documents->second);
        edit(made);
        const HeldTextDocument held(*made.editor);
        made.edited = gAttrStringGetPtr(*made.editor);
        return made;
    };
    launch(make, true, std::move(ready));
}

void EditorTextLoad::launch(std::function<OpenedEditorText(bool)> make, bool background, std::function<void()> ready)
{
    // A load replaced goes on a pool thread, with its texts when they are made: freeing a long
    // text takes as long as a frame or more.
    if (m_background.valid()) {
        m_background.cancel();
        releaseOnWorker(std::move(m_background));
    }
    m_background = {};
    m_deferred = nullptr;
    if (!background) {
        m_deferred = [make = std::move(make)] { return make(false); };
        return;
    }
    m_background = Task<OpenedEditorText>::start([make = std::move(make)] { return make(true); });
    m_background.whenDone(&m_receiver, std::move(ready));
}

std::optional<OpenedEditorText> EditorTextLoad::take()
{
    if (const std::function<OpenedEditorText()> made = std::exchange(m_deferred, nullptr))
        return adopted(made());
    if (!m_background.valid())
        return std::nullopt;
    // Taken, the texts call ready no more.
    return adopted(m_background.take());
}

} // namespace pinloft
