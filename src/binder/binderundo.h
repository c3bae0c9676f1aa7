#pragma once
// The undo journal of an open binder: each change of the entries or the display order is one
// step of change records, written at once as the file "undo" + step number inside a container
// of named files that belongs to the binder's set-up. Undo replays a step's before values,
// redo its after values; only the entries, the display order and the order flag change.
#include "binder/binderentry.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace pinloft {

struct BinderUndoRecord {
    QString kind;      // "page" (entries) or "idx" (display order)
    qint64 no = 0;     // "page": the entry number; 0 for "renum"
    QString key;       // "del", "cngname", "renum" / "done"
    QString before;    // "del": kinds
    QString after;
    QString before1;   // "cngname": name and comment before and after
    QString before2;
    QString after1;
    QString after2;
    bool flgB = false; // "renum", "done": the order flag before and after
    bool flgA = false;
    QStringList nameB; // "renum": names of entries 1..n before and after
    QStringList nameA;
    QList<qint64> noB; // "done": display order from position 0 before and after
    QList<qint64> noA;
};
using BinderUndoStep = QList<BinderUndoRecord>;

// More records, names or positions than this are not a step of this program.
inline constexpr qint64 kBinderUndoMaxCount = 1 << 20;

QByteArray encodeBinderStep(const BinderUndoStep &step);
// Nothing for a short, damaged or oversized step.
std::optional<BinderUndoStep> decodeBinderStep(const QByteArray &bytes);
// Applies one side of the step; refuses it whole (false, nothing changed) when a record does
// not fit the model (an entry number or position out of range, a count that differs).
bool applyBinderStep(BinderModel &model, const BinderUndoStep &step, bool undo);

class BinderUndoJournal
{
public:
    qint64 pUndoPosNew = 0;
    qint64 pUndoMaxNew = 0;
    QString pUndoFile;  // the journal's name: time of set-up (HHMMSS), with a suffix when taken
    bool pUndo = false;
    bool pRedo = false;

    // A new journal location at every set-up, unique in this program, and no step: the
    // entries are read anew, so the steps before no longer apply to them.
    void InitVal();
    // The container's path; empty when the program has no undo folder.
    QString containerPath() const;

    // Stores a step; false when it could not be written, and then nothing moves.
    bool UndoPut(const BinderUndoStep &step);
    // Replays step pUndoPosNew; false when it is not there or does not fit.
    bool UndoGet(BinderModel &model, bool undo) const;
    // Edit > Undo and Edit > Redo: move the position and replay. False when the step could
    // not be read or does not fit: nothing changed and the position stays.
    bool EditUndo(BinderModel &model);
    bool EditRedo(BinderModel &model);
};

} // namespace pinloft
