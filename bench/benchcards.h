#pragma once
// The cards of the large-document benchmarks: text cards at spread-out places, and a picture
// card of one colour in every pictureEvery.
#include "document/page/page.h"

#include <QColor>
#include <QImage>

namespace pinloft::benchcards {

inline void fill(Page &page, int items, int pictureEvery, QImage picture)
{
    for (int n = 1; n <= items; ++n) {
        ItemRecord item;
        const bool isPicture = n % pictureEvery == 0;
        item.kind = isPicture ? QStringLiteral("pict") : QStringLiteral("text");
        item.gno = 0;
        item.frame = 1;
        item.bkclr = 16777215;
        item.x = n % 1900;
        item.y = n / 7;
        item.w = 100;
        item.h = 60;
        item.uflg = 0;
        item.selected = false;
        item.locked = false;
        if (isPicture) {
            picture.fill(QColor::fromHsv(n % 360, 200, 200));
            item.setPict(picture.copy());
        } else {
            item.item = QStringLiteral("カード %1 の本文です。").arg(n);
        }
        page.pCItem.append(item);
    }
    page.pCIcnt = items;
}

} // namespace pinloft::benchcards
