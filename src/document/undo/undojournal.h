#pragma once
// The undo journal of a document. Each step (a list of change records, undorecord.h) is
// written as one file in the document's own step folder when it is recorded, on the window's
// thread, so that a step that cannot be written is known at once; undo and redo read one step
// back and replay its records in recorded order, calling the pane (PageHost) for what only it
// can do. The document's pUndoPos, pUndoMax, pUndo and pRedo are the whole position; nothing
// of a step stays in memory.
//
// Folders: the program's undo folder (gUndoProcessFolder) / identifier / identifier / "undo" n
// for step n, and the step pictures in identifier / "PICT". The identifier is the document's
// pUndoFile, unique among the documents of the program.
//
// A replay either does all it says or leaves the document and the position as they were: a
// step file that is missing, damaged or names an object the document does not have is
// reported (trace, the pane's UndoFailed and the result) and changes nothing.
#include "document/undo/undorecord.h"

#include <QString>

namespace pinloft {

class Page;

struct UndoStatus {
    bool ok = true;
    QString detail; // for the trace when not ok
    explicit operator bool() const { return ok; }
};

// Records the step of a change that is made whether or not its step can be written. When it
// cannot be, no step leads back across the change any more: the journal is emptied, Undo says
// why until the next step is recorded (undoLost), and the pane is told (UndoLost). An empty
// list records nothing.
UndoStatus UndoPut(Page &page, const UndoStep &step);
// Records the step of a change that is made only once its step is written: when it cannot be,
// the journal stays as it was and the caller leaves the document unchanged.
UndoStatus UndoPutOrRefuse(Page &page, const UndoStep &step);
// Between these two, the steps handed over for the document become one step, recorded at the
// end (a drop of many files is undone at once) as UndoPut records it.
void UndoGatherBegin(Page &page);
UndoStatus UndoGatherEnd(Page &page);
// A change is in the document that no step records, since its step could not be written:
// Undo says why instead of taking back a step below it, until the next step is recorded.
bool undoLost(const Page &page);
// Edit > Undo and Edit > Redo; nothing when not available.
UndoStatus EditUndo(Page &page);
UndoStatus EditRedo(Page &page);

QString undoDocumentFolder(const Page &page);
QString undoStepFolder(const Page &page);
QString undoStepFile(const Page &page, qint64 step);
QString undoPictureFolder(const Page &page);

} // namespace pinloft
