#include "document/drawitem.h"

#include "common/conversions.h"
#include "document/drawgeom.h"

#include <QPainter>

namespace pinloft {

void drawInnerFrame(QPainter &g, const QRect &r)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QColor colour = g.pen().color();
    // Four strips, so the frame stays inside the box whatever pen the painter has.
    g.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    g.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    g.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    g.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

void DrawCanvasBox(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale)
{
    const ItemRecord &item = (*doc.pCItem)[n];
    if (item.frame.value_or(0) != 1)
        return;
    const qint64 px = gScaled(item.x.value_or(0), xOffset, scale);
    const qint64 py = gScaled(item.y.value_or(0), yOffset, scale);
    const qint64 bw = gTruncPixel(double(item.w.value_or(0)) * scale);
    const qint64 bh = gTruncPixel(double(item.h.value_or(0)) * scale);
    const QPen saved = g.pen();
    QPen black = saved;
    black.setColor(QColor(0, 0, 0));
    g.setPen(black);
    drawInnerFrame(g, QRect(int(px), int(py), int(bw), int(bh)));
    g.setPen(saved);
}

namespace {

// The card's box filled with its background, at the pass's scale without cutting.
void fillBackground(const ItemRecord &item, QPainter &g, qint64 px, qint64 py, double scale)
{
    const double w = double(item.w.value_or(0));
    const double h = double(item.h.value_or(0));
    const QColor colour = gClrItoC(item.bkclr.value_or(0xFFFFFF));
    if (scale == 1.0)
        g.fillRect(QRectF(double(px), double(py), w, h), colour);
    else
        g.fillRect(QRectF(double(px), double(py), w * scale, h * scale), colour);
}

} // namespace

void DrawCanvasPict(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale)
{
    const ItemRecord &item = (*doc.pCItem)[n];
    const qint64 px = gScaled(item.x.value_or(0), xOffset, scale);
    const qint64 py = gScaled(item.y.value_or(0), yOffset, scale);
    const qint64 w = item.w.value_or(0);
    const qint64 h = item.h.value_or(0);
    const qint64 p = item.scale.value_or(100);
    const QImage *picture = item.pict() && !item.pict()->isNull() ? &*item.pict() : nullptr;

    // The copy at the card's percentage; a percentage or picture too small for one pixel
    // counts as no picture.
    const qint64 cw = picture ? gTruncPixel(double(p * picture->width()) / 100.0) : 0;
    const qint64 ch = picture ? gTruncPixel(double(p * picture->height()) / 100.0) : 0;
    if (!picture || cw <= 0 || ch <= 0) {
        fillBackground(item, g, px, py, scale);
        return;
    }
    const qint64 dw = cw < w ? cw : w;
    const qint64 dh = ch < h ? ch : h;
    if (cw < w || ch < h)
        fillBackground(item, g, px, py, scale);
    if (dw > 0 && dh > 0) {
        // Only the part that shows is taken from the source: the top-left dw x dh of the
        // copy is this much of the original.
        const double toSource = 100.0 / double(p);
        const QRectF source(0, 0, double(dw) * toSource, double(dh) * toSource);
        const QRectF target = scale == 1.0
                                  ? QRectF(double(px), double(py), double(dw), double(dh))
                                  : QRectF(double(px), double(py), double(dw) * scale, double(dh) * scale);
        g.save();
        g.setRenderHint(QPainter::SmoothPixmapTransform, true);
        g.drawImage(target, *picture, source);
        g.restore();
    }
    DrawCanvasBox(doc, n, g, xOffset, yOffset, scale);
}

} // namespace pinloft
