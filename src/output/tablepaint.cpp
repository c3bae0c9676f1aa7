/*
 * Sizes fonts, makes scratch images and copies or fills pixel rectangles for the table picture,
 * narrowing qint64 coordinates to Qt's int on the way.
 */
#include "output/tablepaint.h"

#include "document/draw/fontface.h"

#include <QtGlobal>

namespace pinloft::tablepaint {

namespace {
constexpr qint64 kDefaultSize = 12;
constexpr qint64 kLargestSize = 1024;
} // namespace

qint64 pixelSize(qint64 size)
{
    return size <= 0 ? kDefaultSize : qMin(size, kLargestSize);
}

QFont font(const QString &name, qint64 size)
{
    QFont f;
    if (!name.isEmpty() && name != QLatin1String("System"))
        setFontName(f, name);
    f.setPixelSize(int(pixelSize(size)));
    return f;
}

QImage scratch(qint64 width, qint64 height)
{
    QImage picture(int(width), int(height), QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

void copyArea(QPainter &g, const QImage &source, const QRect &from, const QPoint &to)
{
    const QRect inside = from.intersected(source.rect());
    if (inside.isEmpty())
        return;
    // The target moves by as much as clipping cut off: a rectangle starting at x = -3 is drawn 3
    // pixels right of the given point.
    g.drawImage(to + (inside.topLeft() - from.topLeft()), source, inside);
}

void line(QPainter &g, qint64 x1, qint64 y1, qint64 x2, qint64 y2, const QColor &colour)
{
    // Corner points are inclusive, so equal y values still give a height of 1; sorting them lets
    // the ends come in either order.
    g.fillRect(QRect(QPoint(int(qMin(x1, x2)), int(qMin(y1, y2))), QPoint(int(qMax(x1, x2)), int(qMax(y1, y2)))),
               colour);
}

} // namespace pinloft::tablepaint
