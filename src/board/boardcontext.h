#pragma once
// What a part of the board (a sub-folder of board/) is given of the board: the document, the
// pane's state, which view it shows and the sheet's extent (to read), the view, the undo recorder, and the few acts that a change of the document ends with. The part
// never sees Board itself, so what it reads and writes is what is listed here, and the
// compiler says where else it would reach.
#include "document/undo/undorecord.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace pinloft {

struct BoardState;
struct SheetState;
struct ViewState;
class BoardRecorder;
class BoardView;
class Page;

// The board's own acts that its parts call; Board implements them.
class BoardActs
{
public:
    // The open editor's text goes into its card first: a dialog reads and writes the records.
    virtual void commitEditor() = 0;
    // The editor put out of sight, the keys back to the board.
    virtual void hideEditor() = 0;
    // The editor's text into its card and the editor closed, as when the view changes.
    virtual void closeEditor() = 0;
    // A new text card at a view position, its step recorded (or gathered by the recorder).
    virtual void makeTextCard(const QString &text, qint64 x, qint64 y, const std::optional<QByteArray> &itemA) = 0;
    // A sheet of unbounded size widens its bounds over an object's rectangle, and the view
    // fits them when they grew.
    virtual void growSheetFor(qint64 x, qint64 y, qint64 w, qint64 h) = 0;
    // A sheet of unbounded size grows to hold the rectangle from (x1, y1) to (x2, y2); a growth
    // of its extent joins the step being collected ("size").
    virtual void growSheetToHold(qint64 x1, qint64 y1, qint64 x2, qint64 y2) = 0;
    // The document drawn again into the canvas's picture, background erased.
    virtual void repaintAll() = 0;
    // The document has changes to save; whether it has.
    virtual void markChanged() = 0;
    virtual bool hasChanges() const = 0;
    // The sheet takes the size and mode of the document settings, and the board is shown by
    // the settings as they now are.
    virtual void applySheetSize(qint64 paper, qint64 mode) = 0;
    virtual void showDocPref() = 0;
    // The board shows the sheet at full size (from the list or the whole view).
    virtual void showSheetView() = 0;

    // What the gestures end with. The editor is open over a card; it opens over card n (recorded
    // as a step of its own unless record is false).
    virtual bool editorOpen() const = 0;
    virtual void openEditorOn(qint64 n, bool record) = 0;
    // A command of the board's table by name, as its menu item runs it.
    virtual void runCommand(const QString &name) = 0;
    // A figure of the palette's tool from (x1, y1) to (x2, y2), document coordinates; a new
    // text card at a canvas point. Each is one undo step.
    virtual void makeFigure(qint64 x1, qint64 y1, qint64 x2, qint64 y2) = 0;
    virtual void makeCardAt(qint64 x, qint64 y) = 0;
    // An unbounded sheet grows over the rectangle; a growth of its extent appends its "size"
    // record to step.
    virtual void growSheet(qint64 left, qint64 top, qint64 right, qint64 bottom, UndoStep &step) = 0;
    // Card no released strictly inside card target: joined into it or moved into its board.
    // True when the dropped card has left this board.
    virtual bool dropCardOnto(qint64 no, qint64 target) = 0;

protected:
    ~BoardActs() = default;
};

struct BoardContext {
    Page &page;
    BoardState &state;
    // Changed only by the board's views (views/boardviews.h) and its sheet (sheet/boardsheet.h).
    const ViewState &views;
    const SheetState &sheet;
    BoardView &view;
    // The path the document was opened from (the opener sets it before the board loads).
    const QString &documentPath;
    // Every step the part records goes through the board's recorder.
    BoardRecorder &recorder;
    BoardActs &acts;
};

} // namespace pinloft
