#pragma once
// The in-place editor of a board (EditField1): opening it over a text card, recording every
// change made in it, committing its text into the card, hiding it and keeping it over its card,
// what an undo step asks of it, and a selection of its text dragged out into a card of its own.
// It owns the editor's state (editorstate.h); the text itself is the pane's document
// (BoardView::editorDocument).
#include "board/boardpart.h"
#include "board/boardview.h"
#include "board/editor/editorstate.h"

#include <QByteArray>
#include <QtGlobal>

#include <memory>
#include <optional>

class QTextCursor;
class QTextDocument;

namespace pinloft {

class BoardEditor : private BoardPart
{
public:
    explicit BoardEditor(const BoardContext &board);
    BoardEditor(const BoardEditor &) = delete;
    BoardEditor &operator=(const BoardEditor &) = delete;

    const EditorState &state() const { return ed; }
    EditorState &state() { return ed; }

    void EditFieldGen(qint64 x, qint64 y, qint64 n, bool record);
    void EditField1_TextChange();
    // Where the editor's text changed, as its document reports it.
    void EditField1_ContentsChange(qint64 position, qint64 added);
    void EditFieldDone();
    void SavePresentItem();
    void EditFieldDisable();
    // Commits an open editor and hides it (when its card goes out of sight).
    void closeEditor();
    void EditFieldGenSbar(qint64 uflg);
    void InitEditField1(bool styled);
    // Keeps the open editor over its item inside the canvas (DrawCanvasSelectEF).
    void DrawCanvasSelectEF();
    // The see-through card the shown editor stands on, which the board leaves out while the
    // editor shows its text; 0 when there is none.
    qint64 seeThroughCardEdited() const;
    // The editor over item n at its place on the canvas, as the double click and the
    // contextual menu open it.
    void openEditorOnItem(qint64 n, bool record);
    // Selects the whole text of the open editor (EditSelectAll).
    void selectAllInEditor();
    // A paste into the open editor at its caret, taken when it is long enough to be made on
    // a worker (editorpaste.h); the editor then waits for it as for a text being opened.
    bool takePaste(const QString &text, const QTextCursor &at);
    // Puts the text of the editor just opened in place once it is made, with what was typed
    // meanwhile; waits for it when it is still being made. Nothing when no text is coming.
    void finishEditorText();
    // The editor's selection leaves its card for a new text card at a view position, and the
    // editing goes on there; nothing while no card is being edited (textcut.cpp).
    void MakeItemDropTcut(qint64 x, qint64 y);

    // What the replay of an undo step asks of the editor.
    void UndoEditorSetText(const std::optional<QByteArray> &styledText);
    void UndoEditorReplace(qint64 at, const std::optional<QByteArray> &replaced,
                           const std::optional<QByteArray> &replacement);
    void UndoEditorPlace(qint64 left, qint64 top, qint64 width, qint64 height);
    void UndoEditorReseat();
    void UndoEditorSetEditing(bool editing, qint64 n);

private:
    // The paste made on a worker put in place and recorded as the editor's own change would be.
    void finishPaste(OpenedEditorText pasted);
    // An undo step's replacement made on a worker when its texts are long; false when they
    // are short enough to be replaced at once.
    bool replaceApart(qint64 at, const std::optional<QByteArray> &replaced,
                      const std::optional<QByteArray> &replacement);
    void finishReplace(OpenedEditorText replaced);
    // Records a change of the editor's text as one step; false when it cannot be written.
    bool recordEdit(qint64 at, const QByteArray &before, const QByteArray &after);
    // Replaces the editor's text without recording it as the user's change.
    template <typename Change>
    void changeEditorQuietly(Change &&change)
    {
        // Qt reports the program's own changes of the text like the user's: none of them is an
        // edit to record.
        const bool before = ed.pTCenbl;
        ed.pTCenbl = true;
        change(m_view.editorDocument());
        ed.pTCenbl = before;
    }
    // Puts a document made apart in the editor's place, also without recording it.
    void setEditorDocumentQuietly(std::unique_ptr<QTextDocument> document);
    // How the editor shows a card's text: the document's style mode, font and size.
    EditorTextStyle editorTextStyle() const;

    EditorState ed;
};

} // namespace pinloft
