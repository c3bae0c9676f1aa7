#pragma once
// The first selected live card of a board and its kind, which the menu's enabling asks for many
// times per key. Worked out by walking the cards once, then kept until the card records are
// handed out for writing again (any select, deselect, delete, undo, group change or load).
#include "document/model/recordlist.h"
#include "document/model/records.h"

#include <QString>

namespace pinloft {

struct SelectedCard {
    qint64 number = 0; // 0: no live card is selected
    QString kind;
};

class SelectedCardCache
{
public:
    // The first selected live card among cards 1 to count of items.
    const SelectedCard &of(const RecordList<ItemRecord> &items, qint64 count) const;

private:
    mutable bool m_known = false;
    mutable quint64 m_generation = 0;
    mutable qint64 m_count = 0;
    mutable SelectedCard m_card;
};

} // namespace pinloft
