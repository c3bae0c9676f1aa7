#include "document/draw/drawitem.h"

#include "common/conversions.h"
#include "common/picturecache.h"
#include "document/draw/drawfill.h"
#include "document/draw/drawgeom.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace pinloft {

void drawInnerFrame(QPainter &g, const QRect &r)
{
    drawInnerFrame(g, r, g.pen().color());
}

void drawInnerFrame(QPainter &g, const QRect &r, const QColor &colour)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // A frame two pixels thin or less covers its box: one fill, when an opaque colour makes
    // the overlap of the strips invisible.
    if ((r.width() <= 2 || r.height() <= 2) && colour.alpha() == 255) {
        fillSolid(g, r, colour);
        return;
    }
    // Four strips, so the frame stays inside the box whatever pen the painter has.
    const QRect strips[] = {QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.bottom(), r.width(), 1),
                            QRect(r.left(), r.top(), 1, r.height()), QRect(r.right(), r.top(), 1, r.height())};
    if (!g.paintEngine() || g.paintEngine()->type() != QPaintEngine::Pdf) {
        for (const QRect &strip : strips)
            fillSolid(g, strip, colour);
        return;
    }
    // A PDF's fill of a rectangle sets and restores the pen and brush around it, each change
    // written to the page: set them once for the four.
    const QPen pen = g.pen();
    const QBrush brush = g.brush();
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    for (const QRect &strip : strips)
        g.drawRect(strip);
    g.setBrush(brush);
    g.setPen(pen);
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
    drawInnerFrame(g, QRect(int(px), int(py), int(bw), int(bh)), QColor(0, 0, 0));
}

namespace {

// The card's box filled with its background, at the pass's scale without cutting. A negative
// background (transparent, or the board beneath) fills nothing: what lies beneath shows.
void fillBackground(const ItemRecord &item, QPainter &g, qint64 px, qint64 py, double scale)
{
    const qint64 bkclr = item.bkclr.value_or(0xFFFFFF);
    if (bkclr < 0)
        return;
    const double w = double(item.w.value_or(0));
    const double h = double(item.h.value_or(0));
    const QColor colour = gClrItoC(bkclr);
    if (scale == 1.0)
        fillSolid(g, QRectF(double(px), double(py), w, h), colour);
    else
        fillSolid(g, QRectF(double(px), double(py), w * scale, h * scale), colour);
}

// The most pixels a picture is decoded to for the screen (32 MB): a card larger than that
// shows its picture enlarged.
constexpr qint64 kMostShownPixels = qint64(8) << 20;

// The size in device pixels at which the whole picture, drawn at copy's size in the pass's
// units, reaches the painter's device; at most the picture's own size.
QSize shownSize(const QPainter &g, const QSizeF &copy, const QSize &own)
{
    const QTransform t = g.deviceTransform();
    const double sx = std::hypot(t.m11(), t.m12());
    const double sy = std::hypot(t.m21(), t.m22());
    QSize size(int(std::ceil(std::min(copy.width() * sx, 1e6))), int(std::ceil(std::min(copy.height() * sy, 1e6))));
    size = size.boundedTo(own).expandedTo(QSize(1, 1));
    if (qint64(size.width()) * size.height() > kMostShownPixels) {
        const double shrink = std::sqrt(double(kMostShownPixels) / (double(size.width()) * size.height()));
        size = QSize(std::max(1, int(size.width() * shrink)), std::max(1, int(size.height() * shrink)));
    }
    return size;
}

// Stands where a picture shows while it is decoded.
void drawPlaceholder(QPainter &g, const QRectF &target)
{
    g.fillRect(target, QColor(0xE4, 0xE4, 0xE4));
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
    const Picture *picture = item.pict() && !item.pict()->isNull() ? &*item.pict() : nullptr;

    // The copy at the card's percentage; a percentage or picture too small for one pixel
    // counts as no picture.
    const QSize own = picture ? picture->size() : QSize();
    const qint64 cw = picture ? gTruncPixel(double(p * own.width()) / 100.0) : 0;
    const qint64 ch = picture ? gTruncPixel(double(p * own.height()) / 100.0) : 0;
    if (!picture || cw <= 0 || ch <= 0) {
        fillBackground(item, g, px, py, scale);
        return;
    }
    const qint64 dw = cw < w ? cw : w;
    const qint64 dh = ch < h ? ch : h;
    if (cw < w || ch < h)
        fillBackground(item, g, px, py, scale);
    if (dw > 0 && dh > 0) {
        const QRectF target = scale == 1.0
                                  ? QRectF(double(px), double(py), double(dw), double(dh))
                                  : QRectF(double(px), double(py), double(dw) * scale, double(dh) * scale);
        // The picture as decoded: whole, or at the size the whole copy reaches the device.
        std::optional<QImage> decoded;
        if (picture->hasPixels() || (!doc.pictures && !doc.picturesAtShownSize)) {
            decoded = picture->image();
        } else {
            const QSize size = shownSize(g, QSizeF(double(cw) * scale, double(ch) * scale), own);
            decoded = doc.pictures ? doc.pictures->shown(*picture, size) : picture->scaled(size);
        }
        if (!decoded) {
            drawPlaceholder(g, target);
        } else if (decoded->isNull()) {
            fillBackground(item, g, px, py, scale); // a file that cannot be decoded
        } else {
            // Only the part that shows is taken from the source: the top-left dw x dh of the
            // copy is this much of the original, in the decoded picture's pixels.
            const double toSource = 100.0 / double(p);
            const double fx = double(decoded->width()) / double(own.width());
            const double fy = double(decoded->height()) / double(own.height());
            const QRectF source(0, 0, double(dw) * toSource * fx, double(dh) * toSource * fy);
            // The hint is put back by hand: saving and restoring the painter's whole state
            // costs more than drawing a small card's picture.
            const bool smooth = g.testRenderHint(QPainter::SmoothPixmapTransform);
            g.setRenderHint(QPainter::SmoothPixmapTransform, true);
            g.drawImage(target, *decoded, source);
            g.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        }
    }
    DrawCanvasBox(doc, n, g, xOffset, yOffset, scale);
}

} // namespace pinloft
