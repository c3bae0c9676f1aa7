/*
 * Holds one drawing function for the whole process and hands it out by reference. Until another is
 * set, it is a plain pass that paints the background and then the cards in list order, later ones
 * on top.
 */
#include "document/pagedraw.h"

#include "common/conversions.h"
#include "document/page.h"

#include <QPainter>

#include <cmath>

namespace pinloft {

namespace {

// Truncation goes toward zero, also left of the origin: c = 10, origin = 25 and scale 0.5 give
// -7.5, so pixel -7.
qint64 mapped(qint64 c, qint64 origin, double scale)
{
    return qint64(std::trunc(double(c - origin) * scale));
}

void drawSimply(const Page &page, QPainter &painter, const PageDrawArea &area)
{
    painter.save();
    painter.fillRect(painter.viewport(), gClrItoC(page.pPref[12]));
    // Slot 0 is passed over, and the size check keeps a count larger than the list from reading
    // past its end.
    for (qint64 n = 1; n <= page.pCIcnt && n < page.pCItem.size(); ++n) {
        const ItemRecord &item = page.pCItem[n];
        if (item.kind.value_or(QString()) == u"del")
            continue;
        const QRect r(int(mapped(item.x.value_or(0), area.originX, area.scale)),
                      int(mapped(item.y.value_or(0), area.originY, area.scale)),
                      int(std::trunc(double(item.w.value_or(0)) * area.scale)),
                      int(std::trunc(double(item.h.value_or(0)) * area.scale)));
        if (item.pict && !item.pict->isNull())
            painter.drawImage(r, *item.pict);
        else if (item.bkclr.value_or(-1) >= 0)
            painter.fillRect(r, gClrItoC(*item.bkclr));
        if (item.frame.value_or(0) != 0) {
            painter.setPen(Qt::black);
            painter.drawRect(r);
        }
    }
    painter.restore();
}

PageDrawer &installed()
{
    static PageDrawer drawer = drawSimply;
    return drawer;
}

} // namespace

void setPageDrawer(PageDrawer drawer)
{
    installed() = drawer ? std::move(drawer) : PageDrawer(drawSimply);
}

const PageDrawer &pageDrawer()
{
    return installed();
}

} // namespace pinloft
