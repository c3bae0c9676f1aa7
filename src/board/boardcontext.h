#pragma once
// What a part of the board (a sub-folder of board/) is given of the board: the document, the
// pane's state, the view, the undo recorder, and the few acts that a change of the document ends with. The part
// never sees Board itself, so what it reads and writes is what is listed here, and the
// compiler says where else it would reach.
#include <QByteArray>
#include <QString>

#include <optional>

namespace pinloft {

struct BoardState;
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

protected:
    ~BoardActs() = default;
};

struct BoardContext {
    Page &page;
    BoardState &state;
    BoardView &view;
    // The path the document was opened from (the opener sets it before the board loads).
    const QString &documentPath;
    // Every step the part records goes through the board's recorder.
    BoardRecorder &recorder;
    BoardActs &acts;
};

} // namespace pinloft
