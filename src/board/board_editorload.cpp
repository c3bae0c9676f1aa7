#include "board/board_editorload.h"

#include "common/heldtextdocument.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <future>

namespace pinloft {

namespace {

// About what a frame's time decodes and lays into a document of a text with a run per
// character.
constexpr qsizetype kLongTextBytes = 64 * 1024;

// A document that fill puts the text in, made on this thread for home.
template <typename Fill>
std::unique_ptr<QTextDocument> documentFor(QThread *home, Fill fill)
{
    auto document = std::make_unique<QTextDocument>();
    // The editor keeps no undo of its own: its edits go to the document's journal.
    document->setUndoRedoEnabled(false);
    {
        // No cursor of the loading needs the paragraph's layout (see HeldTextDocument).
        const HeldTextDocument held(*document);
        fill(*document);
    }
    document->moveToThread(home);
    return document;
}

// A document holding the text as the editor shows it, made on this thread for home.
std::unique_ptr<QTextDocument> editorDocumentOf(const AttributedString &text, const EditorTextStyle &style,
                                                QThread *home)
{
    return documentFor(home, [&](QTextDocument &document) { loadEditorText(document, text, style); });
}

// An undo step's text in both documents, made beside each other when on a worker.
OpenedEditorText setText(const std::optional<QByteArray> &archive, const EditorTextStyle &style, bool onWorker,
                         QThread *home)
{
    OpenedEditorText made;
    made.opening = false;
    made.stored = archive ? archivedText(*archive) : AttributedString();
    const auto document = [&] {
        return documentFor(home, [&](QTextDocument &document) { setEditorText(document, made.stored, style); });
    };
    std::future<std::unique_ptr<QTextDocument>> recorded =
        std::async(onWorker ? std::launch::async : std::launch::deferred, document);
    made.editor = document();
    made.recorded = recorded.get();
    return made;
}

// The card's texts, the editor's document only when withEditor. Reads nothing but its
// arguments, so it runs on any thread.
OpenedEditorText openedText(const ItemRecord &card, const EditorTextStyle &style, bool withEditor, QThread *home)
{
    OpenedEditorText made;
    made.source = card;
    made.stored = cardStyledText(card);
    // The two documents take as long each: the recorded copy is made beside the editor's.
    std::future<std::unique_ptr<QTextDocument>> recorded =
        std::async(withEditor ? std::launch::async : std::launch::deferred,
                   [&] { return editorDocumentOf(made.stored, style, home); });
    if (withEditor)
        made.editor = editorDocumentOf(made.stored, style, home);
    made.recorded = recorded.get();
    made.form = gAttrStringGetPtr(*made.recorded);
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
    QThread *home = QThread::currentThread();
    launch([=](bool withEditor) { return openedText(texts, style, withEditor, home); }, background, std::move(ready));
}

bool EditorTextLoad::startSet(const std::optional<QByteArray> &archive, const EditorTextStyle &style,
                              std::function<void()> ready)
{
    const bool background = archive && archive->size() > kLongTextBytes;
    QThread *home = QThread::currentThread();
    launch([=](bool onWorker) { return setText(archive, style, onWorker, home); }, background, std::move(ready));
    return background;
}

void EditorTextLoad::launch(std::function<OpenedEditorText(bool)> make, bool background, std::function<void()> ready)
{
    m_watcher.reset();
    m_background.reset();
    m_deferred = nullptr;
    if (!background) {
        m_deferred = [make = std::move(make)] { return make(false); };
        return;
    }
    m_background = QtConcurrent::run([make = std::move(make)] { return make(true); });
    m_watcher = std::make_unique<QFutureWatcher<OpenedEditorText>>();
    QObject::connect(m_watcher.get(), &QFutureWatcherBase::finished, m_watcher.get(), std::move(ready));
    m_watcher->setFuture(*m_background);
}

std::optional<OpenedEditorText> EditorTextLoad::take()
{
    if (const std::function<OpenedEditorText()> made = std::exchange(m_deferred, nullptr))
        return made();
    if (!m_background)
        return std::nullopt;
    // Taken, the texts call ready no more. The watcher itself stays: this may run within its
    // call of ready.
    m_watcher->disconnect();
    return std::exchange(m_background, std::nullopt)->takeResult();
}

} // namespace pinloft
