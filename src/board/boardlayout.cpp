#include "board/boardlayout.h"

#include <algorithm>

namespace pinloft {

CanvasRoom canvasRoom(qint64 paneW, qint64 paneH, qint64 canvasLeft, qint64 canvasTop)
{
    return {std::max<qint64>(0, paneW - canvasLeft - kScrollBarThickness - kSideColumnWidth),
            std::max<qint64>(0, paneH - canvasTop - kScrollBarThickness)};
}

ListLayout listLayout(qint64 paneW, qint64 paneH, qint64 listLeft, qint64 listTop, qint64 sepY, qint64 barHeight)
{
    ListLayout l;
    // One pixel more than the column, so the lists stop clear of its separator.
    l.width = std::max<qint64>(0, paneW - listLeft - (kSideColumnWidth + 1));
    l.itemsHeight = std::max<qint64>(0, sepY - listTop);
    // The bar overlaps the item list's last 2 pixels; the figure list starts under it.
    l.figuresTop = listTop + l.itemsHeight + barHeight - 2;
    l.figuresHeight = std::max<qint64>(0, paneH - l.figuresTop - 18);
    l.barTop = l.figuresTop - barHeight;
    return l;
}

} // namespace pinloft
