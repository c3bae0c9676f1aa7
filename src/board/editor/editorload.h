#pragma once
// The texts the in-place editor takes: opening on a card, the card's styled text decoded, the
// editor's document and the copy changes are recorded against (RecordedText); or a text an
// undo step puts back, in both documents. A long styled text takes many frames to decode and
// lay into a document, so it is made on a worker thread while the window goes on answering.
#include "board/editor/editorpaste.h"
#include "board/editor/editortext.h"

#include "platform/task.h"

#include <QObject>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <optional>

namespace pinloft {

struct OpenedEditorText {
    // Made to open the editor on a card (what the recorded copy reads as is then in form),
    // else to put an undo step's text in place of the editor's.
    bool opening = true;
    // The card's texts it was made from, and the styled text they hold.
    ItemRecord source;
    AttributedString stored;
    // Made only on a worker, or for an undo step's text; the editor's own document is filled
    // on the spot otherwise.
    std::unique_ptr<QTextDocument> editor;
    std::unique_ptr<QTextDocument> recorded;
    // The recorded copy read back (editorFormOf).
    AttributedString form;
    // Made for a paste: the documents are the editor's and the recorded copy with the paste
    // in them, and this is what it changed.
    std::optional<PastedText> paste;
    // Made for an undo step's replacement: the same, for what the replacement changed.
    std::optional<ReplacedText> replace;
    // Made for either: the editor's whole text after it, as a commit reads it.
    AttributedString edited;
};

class EditorTextLoad
{
public:
    EditorTextLoad() = default;
    EditorTextLoad(const EditorTextLoad &) = delete;
    EditorTextLoad &operator=(const EditorTextLoad &) = delete;

    // Whether the card's text is long enough to be made on a worker.
    static bool isLong(const ItemRecord &card);
    // Starts making the texts of the card, in place of any other load, which is dropped
    // without waiting for it. On Qt's thread pool when `background` (its documents then belong
    // to no thread until taken, and `ready` is called on this thread once they are made,
    // unless this load was replaced or taken meanwhile); else when taken.
    void start(const ItemRecord &card, const EditorTextStyle &style, bool background, std::function<void()> ready);
    // The same for an undo step's archived styled text (none for an empty text), set as it
    // stands (setEditorText); on a worker when the text is long, which it returns.
    bool startSet(const std::optional<QByteArray> &archive, const EditorTextStyle &style,
                  std::function<void()> ready);
    // The same for a paste on a worker, into editor and recorded: copies of the editor's
    // document and the recorded copy, which go with the load.
    void startPaste(std::unique_ptr<QTextDocument> editor, std::unique_ptr<QTextDocument> recorded,
                    EditorPaste paste, std::function<void()> ready);
    // The same for an undo step's replacement, in the editor's own document (lent) and the
    // recorded copy.
    void startReplace(std::unique_ptr<QTextDocument> editor, std::unique_ptr<QTextDocument> recorded,
                      EditorReplace replace, std::function<void()> ready);
    // The texts, waiting for them, their documents now of this thread; nothing when no load
    // is pending.
    std::optional<OpenedEditorText> take();

private:
    // Changes the two documents on a worker with edit.
    void startEdit(std::unique_ptr<QTextDocument> editor, std::unique_ptr<QTextDocument> recorded,
                   std::function<void(OpenedEditorText &)> edit, std::function<void()> ready);
    // Makes the texts with make, its argument whether to make the editor's document too
    // (always so on a worker, which it then runs on).
    void launch(std::function<OpenedEditorText(bool)> make, bool background, std::function<void()> ready);

    // The load on the pool until taken; ready is called through the receiver, on this thread.
    Task<OpenedEditorText> m_background;
    QObject m_receiver;
    // The load made when taken.
    std::function<OpenedEditorText()> m_deferred;
};

} // namespace pinloft
