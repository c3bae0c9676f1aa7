#include "binder/bindergrid.h"

#include <algorithm>

namespace pinloft {

void BinderGrid::SetItemPos(BinderEntry &entry, qint64 w, qint64 h, qint64 canvasWidth)
{
    // The wrap test comes before every box, the first of a row too: a box wider than the
    // canvas still moves down when its row is empty.
    if (canvasWidth < pXpos + w + pDifX) {
        pXpos = pDifX;
        pYpos += pYmax + pDifY;
        pYmax = 0;
    }
    entry.x = pXpos;
    entry.y = pYpos;
    pYmax = std::max(pYmax, h);
    pXpos += w + pDifX;
}

void BinderGrid::ResetItemPos(BinderModel &model, qint64 canvasWidth)
{
    pXpos = pDifX;
    pYpos = pDifX;
    pYmax = 0;
    for (qint64 k = 1; k <= model.pCIcnt; ++k) {
        BinderEntry &e = model.at(k);
        if (e.live())
            SetItemPos(e, e.w, e.h, canvasWidth);
    }
}

BinderScrollRange gBinderScrollRange(qint64 gridHeight, qint64 canvasHeight)
{
    BinderScrollRange r;
    if (canvasHeight >= gridHeight || gridHeight <= 0)
        return r;
    r.enabled = true;
    r.maximum = gridHeight - canvasHeight;
    r.knob = double(std::max<qint64>(canvasHeight, 0)) / double(gridHeight);
    return r;
}

QList<qint64> gBinderVisible(const BinderModel &model, qint64 top, qint64 bottom, qint64 captionDepth)
{
    QList<qint64> shown;
    for (qint64 k = 1; k <= model.pCIcnt; ++k) {
        const BinderEntry &e = model.at(k);
        if (!e.live())
            continue;
        // A selection ring reaches 2 pixels beyond the box on every side.
        if (e.y + e.h + std::max<qint64>(captionDepth, 2) >= top && e.y - 2 < bottom)
            shown.append(k);
    }
    return shown;
}

} // namespace pinloft
