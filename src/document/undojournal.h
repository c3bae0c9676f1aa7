#pragma once
// The undo journal of a document. Each step (a list of change records, undorecord.h) is
// written as one file in the document's own step folder; undo and redo read one step back and
// replay its records in recorded order, calling the pane (PageHost) for what only it can do.
// The document's pUndoPos, pUndoMax, pUndo and pRedo are the whole position.
//
// A step of megabytes (a long card's texts) is written on the writer thread
// (undowriter_p.h): what can fail at once (the folder, the file, its room on the disk) fails
// in UndoPut; the step is replayed from memory until written, and the newest such step stays
// in memory while in reach. A step whose file fails later goes with the steps above it, as
// one that cannot be written at once, and the pane is told (UndoLost). Nothing else of a step
// stays in memory.
//
// Folders: the program's undo folder (gUndoProcessFolder) / identifier / identifier / "undo" n
// for step n, and the step pictures in identifier / "PICT". The identifier is the document's
// pUndoFile, unique among the documents of the program.
//
// Every operation either does all it says or leaves the document and the position as they
// were: a step that cannot be written, or a step file that is missing, damaged or names an
// object the document does not have, is reported (trace, the pane's UndoFailed and the
// result) and changes nothing.
#include "document/undorecord.h"

#include <QString>

namespace pinloft {

class Page;

struct UndoStatus {
    bool ok = true;
    QString detail; // for the trace when not ok
    explicit operator bool() const { return ok; }
};

// Records one step. An empty list records nothing. When the step cannot be written the
// position stays, and the steps above it are dropped, since the document has changed.
UndoStatus UndoPut(Page &page, const UndoStep &step);
// Between these two, the steps handed over for the document become one step, recorded at the
// end (a drop of many files is undone at once).
void UndoGatherBegin(Page &page);
UndoStatus UndoGatherEnd(Page &page);
// Before the document's journal folder goes: waits for its step in writing and lets go of the
// step kept in memory. A closing document tells nothing.
void UndoJournalClose(Page &page);
// Edit > Undo and Edit > Redo; nothing when not available.
UndoStatus EditUndo(Page &page);
UndoStatus EditRedo(Page &page);

QString undoDocumentFolder(const Page &page);
QString undoStepFolder(const Page &page);
QString undoStepFile(const Page &page, qint64 step);
QString undoPictureFolder(const Page &page);

} // namespace pinloft
