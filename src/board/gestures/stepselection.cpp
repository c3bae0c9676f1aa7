// Stepping the selection with the keyboard: each step selects the next item (or figure) in
// number order after the one the previous step selected.
#include "board/gestures/boardgestures.h"

#include "board/gestures/recordtests.h"

namespace pinloft {

namespace {

// The first qualifying slot from after prev, going round once; 0 when none qualifies.
template <typename Qualifies>
qint64 nextSlot(qint64 prev, qint64 count, Qualifies qualifies)
{
    const qint64 start = prev + 1 > count ? 1 : prev + 1;
    qint64 i = start;
    do {
        if (qualifies(i))
            return i;
        i = i >= count ? 1 : i + 1;
    } while (i != start);
    return 0;
}

} // namespace

void BoardGestures::ItemSelectToggle()
{
    const qint64 count = qMin<qint64>(page().pCIcnt, page().pCItem.size() - 1);
    if (count < 1)
        return;
    m_selection.ItemUnSelect();
    const qint64 i = nextSlot(st.pCselPrev, count, [this](qint64 n) {
        const ItemRecord &item = page().pCItem[n];
        return !isDeleted(item) && !item.locked.value_or(false);
    });
    if (i == 0)
        return;
    st.pCsel = i;
    page().pCItem[i].selected = true;
    st.pCselPrev = i;
    st.pCmode = 1;
    m_view.requestPaint(3);
}

void BoardGestures::FigureSelectToggle()
{
    const qint64 count = qMin<qint64>(page().pDIcnt, page().pDItem.size() - 1);
    if (count < 1)
        return;
    m_selection.FigureUnSelect();
    const qint64 i = nextSlot(st.pDselPrev, count, [this](qint64 n) { return !isDeleted(page().pDItem[n]); });
    if (i == 0)
        return;
    st.pDsel = i;
    page().pDItem[i].selected = true;
    st.pDselPrev = i;
    st.pDmode = 1;
    m_view.requestPaint(3);
}

} // namespace pinloft
