#pragma once
// What a board asks of the pane that shows it (and, through it, of the main window). The board
// (board.h) holds the document and every piece of state; the pane implements this and only
// shows what the board says. Tests implement it without a window.
#include "board/boardmouse.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "common/textchange.h"
#include "document/draw/scrollgeom.h"

#include <memory>
#include <optional>
#include <vector>

class QTextDocument;

namespace pinloft {

class BoardShell;

// The canvas's two scroll bars.
struct ScrollBars {
    ScrollAxis h, v;
};

// How setScrollBars takes the axes it is given.
enum class ScrollSet {
    // The sheet grew: each bar takes its whole new state (enabled, maximum, knob and the scroll
    // position) without its change handler running, and the canvas takes the board's document
    // extent and view offsets.
    Silently,
    // The wheel or the auto-scroll: only the scroll position is set, as the user would set it;
    // the bar keeps it within its range and the view follows.
    AsUser,
};

// The rows of one list of the list view: the object number of each row, and the numbers of
// the rows the user selected.
struct ListSelection {
    QList<qint64> rows;
    QList<qint64> selected;
};

class BoardView
{
public:
    virtual ~BoardView() = default;

    // The board canvas (CanvasBack) in pane coordinates, and the pane's own size.
    virtual QRect canvasRect() const = 0;
    virtual QSize paneSize() const = 0;
    // The scroll position (pScrX, pScrY).
    virtual QPoint scrollPosition() const = 0;
    // Asks for a paint of the canvas (0 full, 1 document again, 2 whole view, 3 selection, 4 the
    // drag's outline over the board as last drawn: nothing in the document changed).
    virtual void requestPaint(qint64 phase) = 0;
    // The document's sheet or settings changed: fit the canvas and the scroll bars again.
    virtual void documentResized() = 0;
    // The scroll bars as they stand (enabled, maximum and scroll position), and setting the
    // bars of the axes given.
    virtual ScrollBars scrollBars() const = 0;
    virtual void setScrollBars(const std::optional<ScrollAxis> &h, const std::optional<ScrollAxis> &v,
                               ScrollSet how = ScrollSet::Silently) = 0;
    // The view mode, the view popup or the list page must be shown anew.
    virtual void viewModeChanged() = 0;

    // The row selection of the item list (figures false) or the figure list.
    virtual ListSelection listSelection(bool figures) const = 0;

    // The in-place editor: its text (a document the pane's text area shows and edits), its
    // place, size and look from the board's EditorState, and the selection inside it. While
    // a text made elsewhere is still coming, asking for the text or the selection waits for
    // it (Board::finishEditorText).
    virtual QTextDocument &editorDocument() = 0;
    // A text made elsewhere: from awaitEditorDocument until editorReady the editor shows what
    // lies under it and keeps the keys it takes, which it then types into the document given
    // meanwhile (moved to the interface thread).
    virtual void awaitEditorDocument() = 0;
    virtual void setEditorDocument(std::unique_ptr<QTextDocument> document) = 0;
    // The editor's text handed over to be changed elsewhere, with its caret; until it comes
    // back (setEditedEditorDocument) the editor shows and tells nothing of it.
    struct LentText {
        std::unique_ptr<QTextDocument> document;
        qint64 anchor = 0, position = 0;
    };
    virtual LentText lendEditorDocument() = 0;
    // The editor's text with changes made elsewhere (as its document reported them), the caret
    // where they left it: the editor tells of them as of its own.
    virtual void setEditedEditorDocument(std::unique_ptr<QTextDocument> document, qint64 anchor, qint64 position,
                                         const std::vector<ContentsChange> &changes) = 0;
    virtual void editorReady() = 0;
    virtual void editorChanged() = 0;
    virtual void focusEditor() = 0;
    virtual void setEditorSelection(qint64 start, qint64 length) = 0;
    virtual qint64 editorSelectionStart() const = 0;
    virtual qint64 editorSelectionLength() const = 0;
    // Scrolls the editor so the line holding a character position shows.
    virtual void showEditorPosition(qint64 position) = 0;

    // The board filled its group panel (ContainerGroup1) anew: show its rows.
    virtual void groupListChanged() = 0;

    // The space bar: the canvas shows the open hand.
    virtual void showOpenHand() = 0;

    // The mouse: the pointer over the canvas.
    virtual void setPointerShape(PointerShape shape) = 0;

    // The main window around the pane.
    virtual BoardShell &shell() const = 0;
};

} // namespace pinloft
