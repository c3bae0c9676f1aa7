// The palette's entries: appending, display order and cells.
#include "parts/clipset.h"

#include "parts/clipsetprefs.h"
#include "parts/partentry.h"

#include <QSet>

namespace pinloft {

ClipSet::ClipSet()
    : pCItem(1), pCId(1, 0), pPrefS(11)
{
    // The Bound elements store the last index of their list: 40 here, and 10 as text in pPrefS.
    pPref[partspref::Bound] = qint64(pPref.size()) - 1;
    pPrefS[partsprefS::Bound] = QString::number(pPrefS.size() - 1);
}

void ClipSet::MakeItem(const QString &kind, qint64 x, qint64 y, qint64 w, qint64 h, qint64 frame, qint64 bkclr,
                       bool selected, bool locked, const QString &item, const QByteArray &style,
                       const std::optional<Picture> &pict, qint64 scale, const QString &path,
                       const std::optional<QImage> &thumb, bool effect, const QString &effStr, qint64 uflg,
                       const std::optional<QByteArray> &itemA)
{
    const qint64 n = pCIcnt + 1;
    pCItem.resize(n + 1);
    pCId.resize(n + 1);
    pCId[n] = n;

    PartEntry e;
    e.kind = kind;
    e.frame = frame;
    e.bkclr = bkclr;
    e.x = x;
    e.y = y;
    e.w = w;
    e.h = h;
    e.selected = selected;
    e.locked = locked;
    e.effect = effect;
    e.effStr = effStr;
    e.uflg = uflg;
    e.thumb = thumb;
    e.Sx = pSx;
    e.Sy = pSy;
    // From here on, arguments that do not apply to the kind are dropped and the entry keeps its
    // default values.
    if (partHasItemText(kind))
        e.item = item;
    if (partIsTextKind(kind)) {
        e.style = style;
        e.itemA = itemA;
    }
    if (partHasPicture(kind)) {
        e.pict = pict;
        e.scale = scale;
    }
    if (partIsLinkKind(kind))
        e.path = path;
    pCItem[n] = std::move(e);
    // The count rises only once the slot is filled; the callback runs last, when entry, count and
    // cursor agree.
    pCIcnt = n;

    pSy += pSh + pDy;
    pSx = pDx0;
    pChanged = true;
    if (onEntriesChanged)
        onEntriesChanged();
}

// An entry that no position names is left out too, and SaveContentSerial writes only what is
// listed here. With three live entries, positions holding 3, 1, 3 give 3, 1.
QList<qint64> ClipSet::liveOrder() const
{
    QList<qint64> order;
    QSet<qint64> seen;
    const qint64 last = std::min<qint64>(pCIcnt, pCId.size() - 1);
    for (qint64 position = 1; position <= last; ++position) {
        const qint64 number = pCId[position];
        if (number < 1 || number > pCIcnt || number >= pCItem.size() || seen.contains(number))
            continue;
        seen.insert(number);
        if (partKind(pCItem[number]) != u"del")
            order.append(number);
    }
    return order;
}

// With the default geometry, live entries get y = 5, 55, 105 and so on in one column at x = 10;
// deleted ones keep their old cell.
void ClipSet::ResetItemPos()
{
    pSx = pDx0;
    pSy = pDy0;
    for (const qint64 n : liveOrder()) {
        pCItem[n].Sx = pSx;
        pCItem[n].Sy = pSy;
        pSx = pDx0;
        pSy += pSh + pDy;
    }
}

// Expects entries without the unused element, which is put in front here: three entries give a
// count of 3 and pCId 0, 1, 2, 3. Cells and cursor are not touched; loadAndAdopt calls
// ResetItemPos for that when the user opens a file.
void ClipSet::takeEntries(PartEntries entries)
{
    entries.prepend(PartEntry());
    pCItem = std::move(entries);
    pCIcnt = pCItem.size() - 1;
    pCId.resize(pCIcnt + 1);
    for (qint64 i = 0; i <= pCIcnt; ++i)
        pCId[i] = i;
}

} // namespace pinloft
