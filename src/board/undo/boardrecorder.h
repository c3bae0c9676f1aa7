#pragma once
// The board's road into its document's undo journal: the steps of new objects, of the settings
// dialogs and of changes that wait for their step go through here. It owns what recording
// knows besides the journal: the records of new objects gathered into a larger change, and a
// journal that lost a step while the user has not yet been told.
#include "board/boardundo.h"
#include "document/undo/undorecord.h"

#include <optional>
#include <utility>

namespace pinloft {

class BoardView;
class Page;
struct UndoFigureMake;
struct UndoItemMake;

class BoardRecorder
{
public:
    BoardRecorder(Page &page, BoardView &view) : m_page(page), m_view(view) {}
    BoardRecorder(const BoardRecorder &) = delete;
    BoardRecorder &operator=(const BoardRecorder &) = delete;

    // Records the step of a change that is made only once it can be undone. When the step
    // cannot be written (a full disk) the user is told that nothing changed.
    bool recordOrRefuse(const UndoStep &step);

    // The records of a new object: a step of its own, or one of the records gathered.
    void recordItemMade(qint64 no, const UndoItemMake &values);
    void recordFigureMade(qint64 no, const UndoFigureMake &values);
    // From gatherMade until takeMade, new objects' records are kept for the larger change
    // that makes them, so that it is undone at once.
    void gatherMade();
    UndoStep takeMade();

    // The settings dialogs, confirmed: one step with the object's values before and the
    // chosen ones after, recorded before they are written into the object.
    void recordItemPref(qint64 no, const ItemPrefChoice &choice);
    void recordFigurePref(qint64 no, const FigurePrefChoice &choice);

    // The journal could not write a step of a change made anyway: tellJournalLost says once,
    // after the command, that it and the changes before it can no longer be undone;
    // takeJournalLost answers it for a caller that says so in words of its own.
    void journalLost() { m_lostUntold = true; }
    void tellJournalLost();
    bool takeJournalLost() { return std::exchange(m_lostUntold, false); }

private:
    Page &m_page;
    BoardView &m_view;
    std::optional<UndoStep> m_made;
    bool m_lostUntold = false;
};

} // namespace pinloft
