#include "document/draw/drawfill.h"

#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace pinloft {

namespace {

// Where no edge of a fill and no move may lie, so that rounding to whole pixels stays within int.
constexpr double kFarthest = 1 << 29;

// The picture g paints into when a solid fill of an opaque colour or the drawing of an opaque
// picture there is a plain copy into its pixels: a raster picture of 32 bits, moved by whole
// pixels at most, without clip, smoothing, opacity or a blend other than the plain one. dx and
// dy are the move.
const QImage *plainTarget(const QPainter &g, int &dx, int &dy)
{
    const QPaintEngine *engine = g.paintEngine();
    const QPaintDevice *device = g.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image
        || g.hasClipping() || g.opacity() != 1.0 || g.testRenderHint(QPainter::Antialiasing)
        || (g.compositionMode() != QPainter::CompositionMode_SourceOver
            && g.compositionMode() != QPainter::CompositionMode_Source))
        return nullptr;
    const QImage *target = static_cast<const QImage *>(device);
    if (target->format() != QImage::Format_RGB32 && target->format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    const QTransform t = g.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())
        || std::abs(t.dx()) >= kFarthest || std::abs(t.dy()) >= kFarthest)
        return nullptr;
    dx = int(t.dx());
    dy = int(t.dy());
    return target;
}

// The rows of target from rect's top, at rect's left.
quint32 *pixelsAt(const QImage &target, const QRect &rect, int row)
{
    // The painter's own pixels: it detached the picture from any copy when it began on it, and
    // constBits() keeps it from detaching again here.
    uchar *bits = const_cast<uchar *>(target.constBits());
    return reinterpret_cast<quint32 *>(bits + qsizetype(rect.top() + row) * target.bytesPerLine()) + rect.left();
}

// Fills r with colour by writing the pixels when the painter would do no more than that;
// false, touching nothing, when it would.
bool fillDirectly(QPainter &g, const QRectF &r, const QColor &colour)
{
    int dx = 0, dy = 0;
    const QImage *target = colour.isValid() && colour.alpha() == 255 ? plainTarget(g, dx, dy) : nullptr;
    if (!target)
        return false;
    // The painter's rule: the moved rectangle's edges rounded to the nearest pixel edge.
    const QRectF moved = r.translated(dx, dy);
    const double edges[] = {moved.left(), moved.top(), moved.right(), moved.bottom()};
    if (!std::all_of(std::begin(edges), std::end(edges), [](double v) { return std::abs(v) < kFarthest; }))
        return false;
    int x1 = qRound(moved.x()), y1 = qRound(moved.y()), x2 = qRound(moved.right()), y2 = qRound(moved.bottom());
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    const QRect pixels = QRect(x1, y1, x2 - x1, y2 - y1) & target->rect();
    const quint32 value = colour.rgba();
    for (int y = 0; y < pixels.height(); ++y) {
        quint32 *row = pixelsAt(*target, pixels, y);
        std::fill(row, row + pixels.width(), value);
    }
    return true;
}

} // namespace

void fillSolid(QPainter &g, const QRectF &r, const QColor &colour)
{
    if (!fillDirectly(g, r, colour))
        g.fillRect(r, colour);
}

void fillSolid(QPainter &g, const QRect &r, const QColor &colour)
{
    if (!fillDirectly(g, QRectF(r), colour))
        g.fillRect(r, colour);
}

void drawPicture(QPainter &g, const QPoint &at, const QImage &picture)
{
    int dx = 0, dy = 0;
    // Pictures without an alpha channel cover what lies beneath: drawing one onto another
    // copies it.
    const QImage *target = picture.format() == QImage::Format_RGB32 && picture.devicePixelRatio() == 1.0
                               ? plainTarget(g, dx, dy)
                               : nullptr;
    if (!target || target->format() != QImage::Format_RGB32 || std::abs(at.x()) >= kFarthest
        || std::abs(at.y()) >= kFarthest) {
        g.drawImage(at, picture);
        return;
    }
    const QRect placed(at + QPoint(dx, dy), picture.size());
    const QRect pixels = placed & target->rect();
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *from = reinterpret_cast<const quint32 *>(picture.constScanLine(pixels.top() - placed.top() + y))
                           + (pixels.left() - placed.left());
        std::copy(from, from + pixels.width(), pixelsAt(*target, pixels, y));
    }
}

} // namespace pinloft
