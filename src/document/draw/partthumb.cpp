#include "document/draw/partthumb.h"

#include <QPainter>

#include <algorithm>

namespace pinloft {

QRect partThumbnailBox(qint64 w, qint64 h)
{
    w = std::clamp<qint64>(w, 1, 32767);
    h = std::clamp<qint64>(h, 1, 32767);
    // Relatively taller than 4:3: full height; otherwise full width. Whole pixels by
    // integer division, so equal parts always get equal boxes.
    if (4 * h > 3 * w) {
        const int width = std::max(1, int(kPartThumbHeight * w / h));
        return QRect((kPartThumbWidth - width) / 2, 0, width, kPartThumbHeight);
    }
    const int height = std::max(1, int(kPartThumbWidth * h / w));
    return QRect(0, (kPartThumbHeight - height) / 2, kPartThumbWidth, height);
}

QImage partThumbnail(const QImage &source, qint64 w, qint64 h)
{
    QImage thumb(kPartThumbWidth, kPartThumbHeight, QImage::Format_ARGB32_Premultiplied);
    if (thumb.isNull())
        return thumb;
    thumb.fill(Qt::transparent);
    if (!source.isNull()) {
        QPainter g(&thumb);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(partThumbnailBox(w, h), source);
    }
    return thumb;
}

} // namespace pinloft
