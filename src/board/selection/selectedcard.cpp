/*
 * Finds the lowest-numbered selected card that is not deleted, and walks the records again only
 * when their change generation or the count differs from the last call.
 */
#include "board/selection/selectedcard.h"

#include "document/model/cardkinds.h"

namespace pinloft {

const SelectedCard &SelectedCardCache::of(const RecordList<ItemRecord> &items, qint64 count) const
{
    const quint64 generation = items.changes().generation();
    if (m_known && generation == m_generation && count == m_count)
        return m_card;
    // Cleared first, so that finding none is kept as number 0.
    m_card = {};
    for (qint64 n = 1; n <= count && n < items.size(); ++n) {
        const ItemRecord &item = items[n];
        if (item.kind.value_or(QString()) != cardkind::Deleted && item.selected.value_or(false)) {
            m_card = {n, item.kind.value_or(QString())};
            break;
        }
    }
    m_known = true;
    m_generation = generation;
    m_count = count;
    return m_card;
}

} // namespace pinloft
