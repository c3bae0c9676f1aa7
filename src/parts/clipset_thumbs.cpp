// Entry thumbnails: 40 x 30 pictures into which the entry's w x h box is scaled with its
// proportions kept, centred on the long side, the margins transparent.
#include "parts/clipset.h"

#include "common/conversions.h"
#include "document/draw/drawtext.h"
#include "parts/partentry.h"

#include <QPainter>

#include <cmath>

namespace pinloft {

namespace {

constexpr int kThumbW = 40;
constexpr int kThumbH = 30;
// The largest text face rendered; a larger entry gets a blank thumbnail rather than a
// picture of gigabytes.
constexpr qint64 kMaxSide = 32767;
constexpr qint64 kMaxArea = qint64(4096) * 4096;

QImage transparentThumb()
{
    QImage thumb(kThumbW, kThumbH, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::transparent);
    return thumb;
}

} // namespace

QRect thumbnailBox(qint64 w, qint64 h)
{
    if (w <= 0 || h <= 0)
        return {};
    // The scale factors in double precision and each quotient cut toward zero, as the
    // thumbnails of older clip sets were cut: their pictures are copied out of exactly this
    // box, so the long side may come out a pixel short (40 x 31 gives 38 x 29).
    const double fx = double(w) / kThumbW;
    const double fy = double(h) / kThumbH;
    const double f = fy > fx ? fy : fx;
    const int width = int(std::trunc(double(w) / f));
    const int height = int(std::trunc(double(h) / f));
    if (fy > fx)
        return QRect(int(std::trunc((kThumbW - width) / 2.0)), 0, width, height);
    return QRect(0, int(std::trunc((kThumbH - height) / 2.0)), width, height);
}

void ClipSet::LoadContentRscs2()
{
    for (qint64 i = 1; i <= pCIcnt; ++i) {
        PartEntry &e = pCItem[i];
        // Without a stored thumbnail the entry keeps none, so the start-up pass draws one.
        if (!e.thumb || e.thumb->isNull())
            continue;
        const QRect box = thumbnailBox(partInt(e.w), partInt(e.h));
        QImage thumb = transparentThumb();
        if (!box.isEmpty()) {
            QPainter g(&thumb);
            g.setCompositionMode(QPainter::CompositionMode_Source);
            g.drawImage(box.topLeft(), *e.thumb, box);
        }
        e.thumb = std::move(thumb);
    }
    pChanged = true;
}

void ClipSet::RestoreThumbnail()
{
    for (qint64 i = 1; i <= pCIcnt; ++i) {
        PartEntry &e = pCItem[i];
        if ((e.thumb && !e.thumb->isNull()) || partKind(e) == u"del")
            continue;
        const qint64 w = partInt(e.w);
        const qint64 h = partInt(e.h);
        const QImage source =
            e.pict && !e.pict->isNull() ? e.pict->scaled(QSize(160, 120)) : RestoreThumbnail2(i, w, h, partInt(e.bkclr));
        QImage thumb = transparentThumb();
        const QRect box = thumbnailBox(w, h);
        if (!box.isEmpty() && !source.isNull()) {
            QPainter g(&thumb);
            g.setRenderHint(QPainter::SmoothPixmapTransform);
            g.drawImage(box, source);
        }
        e.thumb = std::move(thumb);
    }
}

QImage ClipSet::RestoreThumbnail2(qint64 no, qint64 w, qint64 h, qint64 bkclr) const
{
    if (no < 1 || no >= pCItem.size() || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || w * h > kMaxArea)
        return {};
    const PartEntry &e = pCItem[no];
    const QString kind = partKind(e);
    ItemRecord card;
    // Text parts show their styled text where they carry it, else their plain text.
    card.kind = partIsTextKind(kind) ? QStringLiteral("text") : kind;
    card.item = partText(e.item);
    card.path = partText(e.path);
    card.itemA = e.itemA;
    card.bkclr = bkclr;
    card.x = 0;
    card.y = 0;
    card.w = w;
    card.h = h;
    card.uflg = partInt(e.uflg);
    const ItemRecords cards{ItemRecord(), card};
    DrawDoc doc;
    doc.pCItem = &cards;
    doc.pCIcnt = 1;
    doc.settings.fontName = QStringLiteral("System");
    doc.settings.fontSize = 12;
    if (partIsTextKind(kind)) {
        QImage face(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
        face.fill(bkclr >= 0 ? gClrItoC(bkclr) : QColor(Qt::transparent));
        QPainter g(&face);
        paintStyledCard(doc, 1, g, face.rect());
        return face;
    }
    return DrawCanvasTextS0(doc, 1, false, 0, 0, 1.0);
}

} // namespace pinloft
