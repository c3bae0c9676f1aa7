#pragma once
// What the undo journal of a document keeps besides its files: the long step being written on
// the writer thread, and the newest long step, replayed from memory while it is in reach
// (document/undowriter_p.h). Made when first asked for; a copied document starts without it.
#include <memory>

namespace pinloft {

class Page;
class UndoWrites;

class UndoWriterSlot
{
public:
    UndoWriterSlot();
    UndoWriterSlot(const UndoWriterSlot &);
    UndoWriterSlot &operator=(const UndoWriterSlot &);
    ~UndoWriterSlot();
    UndoWrites &get(Page &page);
    // Null when nothing was asked yet.
    UndoWrites *find() const { return m_writes.get(); }

private:
    std::shared_ptr<UndoWrites> m_writes;
};

} // namespace pinloft
