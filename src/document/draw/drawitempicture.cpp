#include "document/draw/drawcanvas.h"

#include <QPainter>

namespace pinloft {

QImage DrawCanvasItemPicture(const DrawDoc &doc, qint64 n)
{
    if (n < 1 || n > doc.itemCount())
        return {};
    const ItemRecord &item = (*doc.pCItem)[n];
    const QString kind = item.kind.value_or(QString());
    const qint64 w = item.w.value_or(0), h = item.h.value_or(0);
    // A card too large for a picture gives none rather than an allocation failure.
    if (kind.isEmpty() || kind == QLatin1String("del") || w < 1 || h < 1 || w > 16384 || h > 16384)
        return {};
    QImage picture(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    drawItem(doc, n, kind, g, item.x.value_or(0), item.y.value_or(0), 1.0);
    g.end();
    return picture;
}

} // namespace pinloft
