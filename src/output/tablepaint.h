#pragma once
// Drawing helpers shared by the table picture's frame, heading and cells.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

namespace pinloft::tablepaint {

// The font of a name and a size in points, taken as pixels (72 per inch); an empty name or
// "System" gives the default family, a size of 0 or less the default size of 12.
QFont font(const QString &name, qint64 size);
// The pixel size font() gives for a stored size.
qint64 pixelSize(qint64 size);

// A new white picture of a scratch area.
QImage scratch(qint64 width, qint64 height);

// Copies a rectangle of a picture, unscaled and opaque, to a point; only the part of the
// rectangle inside the picture is copied, at the place it would have had.
void copyArea(QPainter &g, const QImage &source, const QRect &from, const QPoint &to);

// A one-pixel line between two points on one row or one column, both ends included.
void line(QPainter &g, qint64 x1, qint64 y1, qint64 x2, qint64 y2, const QColor &colour);

} // namespace pinloft::tablepaint
